/*
 * Fills a table of libcurl's functions at run time and sets the library up, once per process. Open
 * looks up each name, and a failure on the way ends as a reason in Loaded::error, which Get turns
 * into a null pointer. Either outcome is kept, so a failed first call is not retried.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/io/SharedLibrary.h"

namespace engine {

namespace {

struct Loaded {
  CurlLibrary library;
  std::string error;  // empty: loaded
};

Loaded Open() {
  Loaded loaded;
  SharedLibrary file;
  std::string why;
  if (!file.Open({CurlLibrary::kFileName}, why)) {
    loaded.error = "no HTTPS library here (" + why + ")";
    return loaded;
  }
  CurlLibrary& c = loaded.library;
  decltype(&curl_global_init) globalInit = nullptr;
  // Results are ignored here because missing() keeps the first name not found and is checked once
  // below.
  file.Find("curl_global_init", globalInit);
  file.Find("curl_easy_init", c.easyInit);
  file.Find("curl_easy_setopt", c.easySetopt);
  file.Find("curl_easy_getinfo", c.easyGetinfo);
  file.Find("curl_easy_strerror", c.easyStrerror);
  file.Find("curl_easy_cleanup", c.easyCleanup);
  file.Find("curl_multi_init", c.multiInit);
  file.Find("curl_multi_add_handle", c.multiAddHandle);
  file.Find("curl_multi_remove_handle", c.multiRemoveHandle);
  file.Find("curl_multi_perform", c.multiPerform);
  file.Find("curl_multi_poll", c.multiPoll);
  file.Find("curl_multi_wakeup", c.multiWakeup);
  file.Find("curl_multi_info_read", c.multiInfoRead);
  file.Find("curl_multi_cleanup", c.multiCleanup);
  file.Find("curl_slist_append", c.slistAppend);
  file.Find("curl_slist_free_all", c.slistFreeAll);
  // Has to come before globalInit is called, which is null if its lookup failed.
  if (!file.missing().empty()) {
    loaded.error = file.missing();
    return loaded;
  }
  if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
    loaded.error = std::string("cannot set up HTTPS: ") + c.easyStrerror(code);
  // The pointers outlive `file`, since a SharedLibrary never closes what it opened.
  return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
  static const Loaded loaded = Open();  // once per process, whichever thread asks first
  error = loaded.error;
  return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace engine

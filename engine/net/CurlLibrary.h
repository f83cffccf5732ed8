#pragma once
#include <curl/curl.h>

#include <string>

namespace engine {

// libcurl, opened by the HTTPS worker at its first request rather than linked: with its
// TLS, LDAP, SSH and Kerberos libraries it is some thirty libraries that a run with no
// services (every headless one, `--version`) would otherwise map before main. Where it
// is missing every request fails with the reason and the game plays offline.
struct CurlLibrary {
  static constexpr const char* kFileName = "libcurl.so.4";

  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_wakeup) multiWakeup = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;

  // The library, opened and set up (it loads the TLS library: keep this off the frame
  // thread) by the first call from any thread, for the process's life; nullptr, with the
  // reason in `error`, where it is not installed or lacks a function.
  static const CurlLibrary* Get(std::string& error);
};

}  // namespace engine

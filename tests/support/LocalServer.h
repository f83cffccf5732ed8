#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/net/HttpClient.h"
#include "tools/devserver/DevServer.h"

namespace testing_support {

// A fresh temporary folder, removed with the object.
class TempDir {
public:
  explicit TempDir(const std::string& tag) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("bulwark-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

private:
  std::filesystem::path path_;
};

// The development server on a free loopback port, with certificates of its own.
class LocalServer {
public:
  explicit LocalServer(devserver::DevServer::Options options = {}) : dir_("devserver") {
    options.dir = dir_.str();
#ifdef BULWARK_DEVSERVER_MEDIA
    if (options.mediaDir.empty()) options.mediaDir = BULWARK_DEVSERVER_MEDIA;
#endif
    server_ = std::make_unique<devserver::DevServer>(options);
    std::string error;
    started_ = server_->Start(error);
    EXPECT_TRUE(started_) << error;
  }
  devserver::DevServer& operator*() { return *server_; }
  devserver::DevServer* operator->() { return server_.get(); }
  std::string url(const std::string& path) const { return server_->address() + path; }
  std::string caFile() const { return server_->certificates().caFile; }
  bool started() const { return started_; }
  // Client settings that trust this server, with a short timeout for the fault cases.
  engine::HttpClient::Settings ClientSettings() const {
    engine::HttpClient::Settings s;
    s.caFile = caFile();
    s.timeoutMs = 2000;
    return s;
  }

private:
  TempDir dir_;
  std::unique_ptr<devserver::DevServer> server_;
  bool started_ = false;
};

// A loopback port with nothing listening on it.
int ClosedPort();

}  // namespace testing_support

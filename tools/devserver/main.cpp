// bulwark-devserver: the game's services on loopback over HTTPS, for development.
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "tools/devserver/DevServer.h"

namespace {
// The handler does nothing but set this flag, because little else is allowed inside a signal
// handler. The loop in main polls it and does the real shutdown on the main thread.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

// Options are filled in before the server is built, since it takes them in its constructor. Exit
// code 2 means an unknown fault name, 1 a failed start, 0 a stop by signal.
int main(int argc, char** argv) {
  devserver::DevServer::Options options;
  std::string fault = "none";
  // Set before parsing, so it stays the default unless --media overwrites it.
  options.mediaDir = BULWARK_DEVSERVER_MEDIA;
  CLI::App cli{"bulwark-devserver: cross-promotion list, ad decisions and an analytics collector over HTTPS."};
  cli.add_option("--port", options.port, "Port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
  cli.add_option("--dir", options.dir, "Folder for the certificates and the received analytics")->required();
  cli.add_option("--media", options.mediaDir, "Folder of the clips and pictures served under /media/");
  cli.add_option("--page-origin", options.pageOrigins,
                 "A page that may call the services from a browser, as its origin (http://127.0.0.1:8080); "
                 "repeatable")
      ->check(CLI::Validator(
          [](std::string& origin) {
            // As a browser sends it: scheme and host (and port), no path, not even "/".
            const bool web = origin.rfind("http://", 0) == 0 || origin.rfind("https://", 0) == 0;
            const size_t host = origin.find("://") + 3;
            if (web && origin.size() > host && origin.find('/', host) == std::string::npos) return std::string();
            return "an origin is scheme://host[:port] with no path, not " + origin;
          },
          "ORIGIN"));
  cli.add_flag("--keep-certificates", options.keepCertificates,
               "Serve the certificates already in --dir if they are all there (a restart stays the same peer)");
  cli.add_option("--list", options.listFile,
                 "Serve the cross-promotion list from this file (a JSON array), read at each request");
  cli.add_flag("--expired-cert", options.expiredCert, "Serve a certificate that has expired");
  cli.add_option("--fault", fault,
                 "Make the list misbehave: none, hang, reset, 500, huge, invalid-json, wrong-types, empty-list, "
                 "invalid-utf8");
  CLI11_PARSE(cli, argc, argv);
  if (!devserver::ParseFault(fault, options.fault)) {
    std::fprintf(stderr, "bulwark-devserver: unknown fault '%s'\n", fault.c_str());
    return 2;
  }

  devserver::DevServer server(options);
  std::string error;
  if (!server.Start(error)) {
    std::fprintf(stderr, "bulwark-devserver: %s\n", error.c_str());
    return 1;
  }
  std::printf("serving on %s\n", server.address().c_str());
  std::printf("--ca-file %s\n", server.certificates().caFile.c_str());
  // Stdout to a pipe is usually fully buffered, so without the flush a parent process waiting for
  // the address, and the port picked for --port 0, would see nothing while the loop runs.
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}

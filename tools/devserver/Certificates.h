#pragma once
#include <string>

namespace devserver {

// Where a fresh certificate set was written: a CA of its own and a server certificate
// for 127.0.0.1 signed by it.
struct CertificatePaths {
  std::string caFile;    // give this to the game as --ca-file
  std::string certFile;  // the server's certificate
  std::string keyFile;   // the server's private key
};

// Makes a new CA and a server certificate for the loopback address in `dir`. With
// `expired` the server certificate's validity ended yesterday.
bool MakeCertificates(const std::string& dir, bool expired, CertificatePaths& out, std::string& error);

// The set an earlier MakeCertificates left in `dir`; false when a file of it is missing.
bool FindCertificates(const std::string& dir, CertificatePaths& out);

}  // namespace devserver

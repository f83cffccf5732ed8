/*
 * Builds a small certificate set with OpenSSL: a self-signed CA, and a server certificate for the
 * loopback address signed by that CA's key. MakeCertificates creates both keys, fills in and signs
 * both certificates in memory, and only then writes the three PEM files, so a signing error leaves
 * files already there untouched. FindCertificates looks for the same three paths, which both
 * functions take from PathsIn. The CA's private key is never written, so another server
 * certificate needs a new CA too.
 */
#include "tools/devserver/Certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace devserver {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

constexpr long kDay = 24 * 60 * 60;

Key NewKey() { return Key(EVP_EC_gen("P-256"), EVP_PKEY_free); }

// The context names subject and issuer because some values are computed from them: "hash" digests
// the subject's public key, and "keyid" copies the issuer's key identifier. The key must therefore
// be set before this call, and the CA needs its own identifier before the server certificate
// refers to it.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool added = X509_add_ext(cert, ext, -1) == 1;
  // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
  X509_EXTENSION_free(ext);
  return added;
}

// A certificate for `subjectName` valid from `fromSeconds` to `toSeconds` around now.
Cert NewCert(const char* subjectName, EVP_PKEY* key, long serial, long fromSeconds, long toSeconds) {
  Cert cert(X509_new(), X509_free);
  // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), fromSeconds);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), toSeconds);
  // The certificate takes its own reference to the key, so the caller still owns `key`. Issuer,
  // extensions and signature are left to the caller.
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(subjectName), -1, -1, 0);
  return cert;
}

// Writes the certificate when `cert` is given, otherwise the private key, without a passphrase.
bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok =
      cert ? PEM_write_X509(f, cert) == 1 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // fclose comes first so that the file is closed even after a failed write; its result also
  // catches data that could not be flushed.
  return std::fclose(f) == 0 && ok;
}

CertificatePaths PathsIn(const std::string& dir) {
  const std::filesystem::path base(dir);
  return {(base / "ca.pem").string(), (base / "server.pem").string(), (base / "server.key").string()};
}

}  // namespace

bool FindCertificates(const std::string& dir, CertificatePaths& out) {
  out = PathsIn(dir);
  std::error_code ec;
  // Presence is all that is tested; the contents are first read when the server loads them. With
  // `ec` a file system error counts as a missing file instead of throwing.
  return std::filesystem::is_regular_file(out.caFile, ec) && std::filesystem::is_regular_file(out.certFile, ec) &&
         std::filesystem::is_regular_file(out.keyFile, ec);
}

bool MakeCertificates(const std::string& dir, bool expired, CertificatePaths& out, std::string& error) {
  std::error_code ec;
  // A failure here is not reported at once: it shows below, when the first file cannot be opened.
  std::filesystem::create_directories(dir, ec);
  out = PathsIn(dir);

  Key caKey = NewKey(), serverKey = NewKey();
  if (!caKey || !serverKey) {
    error = "cannot make a key";
    return false;
  }
  Cert ca = NewCert("Bulwark development CA", caKey.get(), 1, -kDay, 365 * kDay);
  // Subject and issuer are the same name, which makes this the self-signed root.
  X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
  // The signature covers the fields and extensions, so signing comes last; the && chain stops at
  // the first step that fails.
  bool ok = AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE") &&
            AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") &&
            AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") &&
            X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0;

  // An expired certificate runs from 30 days ago to one day ago, so its dates are in order and
  // only its end has passed. The normal one starts a day back, which tolerates a client clock that
  // is somewhat slow.
  Cert server = expired ? NewCert("127.0.0.1", serverKey.get(), 2, -30 * kDay, -kDay)
                        : NewCert("127.0.0.1", serverKey.get(), 2, -kDay, 30 * kDay);
  X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
  // The address goes in as an IP alternative name because TLS clients match an IP host against
  // that entry, not against a DNS name.
  ok = ok && AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") &&
       AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature") &&
       AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") &&
       AddExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1") &&
       AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid") &&
       X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0;
  if (!ok) {
    error = "cannot sign the certificates";
    return false;
  }
  if (!WritePem(out.caFile, ca.get(), nullptr) || !WritePem(out.certFile, server.get(), nullptr) ||
      !WritePem(out.keyFile, nullptr, serverKey.get())) {
    error = "cannot write the certificates to " + dir;
    return false;
  }
  std::filesystem::permissions(out.keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               ec);
  return true;
}

}  // namespace devserver

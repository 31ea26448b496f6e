/*
 * Builds a throwaway CA and a server certificate with OpenSSL and writes them, with the server's
 * key, as three PEM files. The CA is built first because the server certificate takes its issuer
 * name and key identifier from it. Certificates and keys live only within makeTestPki; callers get
 * just the file paths.
 */
#include "support/test_pki.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace testing_support {
namespace {

void addExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // "hash" reads the subject's public key and "keyid:always" the issuer's key identifier, so the
    // context needs both certificates.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr) << value;
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* makeCert(EVP_PKEY* key, EVP_PKEY* signer, X509* issuer, const char* cn, long serial, bool expired = false) {
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Offsets are seconds from now: a valid certificate runs from 1 hour ago to 24 hours ahead, an
    // expired one from 48 to 24 hours ago.
    X509_gmtime_adj(X509_getm_notBefore(cert), expired ? -48 * 3600 : -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), expired ? -24 * 3600 : 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* by = issuer ? issuer : cert;
    addExt(cert, by, NID_subject_key_identifier, "hash");
    if (issuer) {
        addExt(cert, by, NID_authority_key_identifier, "keyid:always");
        addExt(cert, by, NID_basic_constraints, "critical,CA:FALSE");
        addExt(cert, by, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExt(cert, by, NID_ext_key_usage, "serverAuth");
        // Clients match an address against IP entries here, not against the CN.
        addExt(cert, by, NID_subject_alt_name, "IP:127.0.0.1");
    } else {
        addExt(cert, by, NID_basic_constraints, "critical,CA:TRUE");
        addExt(cert, by, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // The signature covers everything set above, so it must come last.
    X509_sign(cert, signer, EVP_sha256());
    return cert;
}

}  // namespace

TestPki makeTestPki(const std::filesystem::path& dir, ServerCert kind) {
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    X509* ca = makeCert(caKey, caKey, nullptr, "dudiruz test CA", 1);
    // A self-signed server certificate names the CA as its issuer but carries the server's own signature.
    X509* server = makeCert(serverKey, kind == ServerCert::SelfSigned ? serverKey : caKey, ca, "127.0.0.1", 2,
                            kind == ServerCert::Expired);
    TestPki pki{(dir / "ca.pem").string(), (dir / "server.pem").string(), (dir / "server.key").string()};
    FILE* f = std::fopen(pki.caFile.c_str(), "w");
    PEM_write_X509(f, ca);
    std::fclose(f);
    f = std::fopen(pki.certFile.c_str(), "w");
    PEM_write_X509(f, server);
    std::fclose(f);
    f = std::fopen(pki.keyFile.c_str(), "w");
    PEM_write_PrivateKey(f, serverKey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(ca);
    X509_free(server);
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(serverKey);
    return pki;
}

}  // namespace testing_support

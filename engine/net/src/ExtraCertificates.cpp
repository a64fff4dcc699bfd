#include "ExtraCertificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <stdexcept>

namespace engine::net {

void ExtraCertificates::Free::operator()(x509_st* certificate) const {
    X509_free(certificate);
}

ExtraCertificates::ExtraCertificates(const std::string& pemPath) {
    std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(pemPath.c_str(), "r"), &BIO_free);
    if (!file)
        throw std::runtime_error("cannot read certificate file " + pemPath);
    while (X509* certificate = PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr))
        certificates_.emplace_back(certificate);
    // Reading stops with an end-of-file error that is not a failure.
    ERR_clear_error();
    if (certificates_.empty())
        throw std::runtime_error("no certificate in " + pemPath);
}

void ExtraCertificates::addTo(ssl_ctx_st* context) const {
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    for (const auto& certificate : certificates_)
        X509_STORE_add_cert(store, certificate.get());
    // A certificate already in the store reports an error that changes nothing.
    ERR_clear_error();
}

}  // namespace engine::net

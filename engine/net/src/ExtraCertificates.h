#pragma once

#include <memory>
#include <string>
#include <vector>

struct x509_st;
struct ssl_ctx_st;

namespace engine::net {

// Certificates read from a PEM file, added to every TLS context a client makes so that they are
// trusted next to the system's own.
class ExtraCertificates {
  public:
    ExtraCertificates() = default;
    // Throws std::runtime_error when the file cannot be read or holds no certificate.
    explicit ExtraCertificates(const std::string& pemPath);

    bool empty() const { return certificates_.empty(); }
    void addTo(ssl_ctx_st* context) const;

  private:
    struct Free {
        void operator()(x509_st* certificate) const;
    };
    std::vector<std::unique_ptr<x509_st, Free>> certificates_;
};

}  // namespace engine::net

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct TestCertificate {
    std::string certificatePem;
    std::string privateKeyPem;
};

// A certificate authority made in memory for one test run (P-256 keys, valid from an hour ago
// for two days), so HTTPS can be tested with verification on and without any fixed key.
class TestCertificateAuthority {
  public:
    explicit TestCertificateAuthority(const std::string& commonName = "GlobeLens Test CA");
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    // The authority's own certificate: what a client must trust.
    const std::string& certificatePem() const { return certificatePem_; }

    // A server certificate for the given subject names ("IP:127.0.0.1", "DNS:localhost").
    TestCertificate issueServerCertificate(const std::vector<std::string>& subjectAltNames) const;

  private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::string certificatePem_;
};

}  // namespace testsupport

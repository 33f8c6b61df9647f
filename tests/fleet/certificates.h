// SPDX-License-Identifier: MIT
#pragma once
// Certificates for a test's broker, made with openssl in the test's own directory: an
// authority, and a certificate for 127.0.0.1 that it signs. Elliptic-curve keys, valid for
// a day.

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velkaro::testing {

inline void openssl(const QStringList& arguments) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start("openssl", arguments);
    if (!run.waitForFinished(30000) || run.exitCode() != 0)
        throw std::runtime_error("openssl " + arguments.join(' ').toStdString() + ": " +
                                 run.readAll().toStdString());
}

inline const QStringList kEllipticKey = {"-newkey", "ec", "-pkeyopt",
                                         "ec_paramgen_curve:prime256v1", "-nodes"};

// `ca.pem` and `ca.key` in `dir`, the authority named `name`; returns the path of ca.pem.
inline std::string makeAuthority(const std::filesystem::path& dir, const std::string& name) {
    const QString at = QString::fromStdString(dir.string()) + "/";
    openssl(QStringList{"req", "-x509"} + kEllipticKey +
            QStringList{"-keyout", at + "ca.key", "-out", at + "ca.pem", "-days", "1", "-subj",
                        QString::fromStdString("/CN=" + name)});
    return (dir / "ca.pem").string();
}

// `server.pem` and `server.key` in `dir`, for the address 127.0.0.1, signed by the
// authority made there.
inline void makeServerCertificate(const std::filesystem::path& dir) {
    const QString at = QString::fromStdString(dir.string()) + "/";
    openssl(QStringList{"req"} + kEllipticKey +
            QStringList{"-keyout", at + "server.key", "-out", at + "server.csr", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    openssl({"x509", "-req", "-in", at + "server.csr", "-CA", at + "ca.pem", "-CAkey",
             at + "ca.key", "-CAcreateserial", "-out", at + "server.pem", "-days", "1",
             "-copy_extensions", "copyall"});
}

}  // namespace velkaro::testing

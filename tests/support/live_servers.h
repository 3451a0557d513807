// A real MQTT broker and a real SNMP agent for the live-check tests, started
// from the test on 127.0.0.1 only, each on a free port, with their
// configuration and certificates in a temporary folder. They are stopped when
// the object goes, and die with the test program if it crashes.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/temp_dir.h"

namespace tessitor::test {

// A TCP or UDP port on 127.0.0.1 that nothing uses right now.
int free_port(bool udp);

class ChildProcess {
public:
  ChildProcess() = default;
  ~ChildProcess() { stop(); }
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;
  // Runs the program with arguments; `env` entries ("NAME=value") are added.
  bool start(const std::vector<std::string> &argv, const std::vector<std::string> &env = {});
  void stop();
  bool running() const { return pid_ > 0; }
  // True once the program has ended (it is then reaped).
  bool ended();

private:
  pid_t pid_ = -1;
};

// mosquitto with a password file: `plain_port` without TLS, `tls_port` with a
// server certificate for 127.0.0.1 signed by ca.crt, `other_name_port` with
// one signed by ca.crt for another address, `client_auth_port` like
// `tls_port` but asking for a client certificate signed by ca.crt (client.crt,
// its key client.key encrypted with `key_password`). The folder also holds
// other_ca.crt, a CA that signed nothing the broker shows.
struct TestBroker {
  TempDir dir;
  int plain_port = 0, tls_port = 0, other_name_port = 0, client_auth_port = 0;
  ChildProcess process;
  std::string error; // why it could not start; empty when it runs
  static constexpr const char *user = "meter", *password = "s3cret-Pass";
  static constexpr const char *key_password = "key-Pass1";
  TestBroker();
};

// snmpd answering a version 2c community "public" (read-only), the version 3
// users "shauser" (SHA/AES, passwords "shaauth01"/"shapriv01") and "md5user"
// (MD5/DES, "md5auth01"/"md5priv01"), sysServices 72. A writable agent also
// takes SETs with the community "private" (sysContact and sysName are
// writable there).
struct TestAgent {
  TempDir dir;
  int port = 0;
  ChildProcess process;
  std::string error;
  explicit TestAgent(bool writable = false);
};

} // namespace tessitor::test

/*
 * Starts mosquitto and snmpd as child processes listening on loopback ports found free, with their
 * configuration, password file and certificates written into each object's TempDir. ChildProcess
 * forks and execs a program, and later stops it with SIGTERM, then SIGKILL, and reaps it. Each
 * server constructor retries up to three times: it picks ports, writes the configuration, starts
 * the process and polls until the ports answer or the process ends. When every attempt fails,
 * `error` holds the reason and the process is not running.
 */
#include "support/live_servers.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tessitor::test {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A successful connect means something is listening on the port; the socket is closed either way.
bool accepts_tcp(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = loopback(port);
  bool ok = connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// The UDP port is taken once the agent has bound it.
bool udp_taken(int port) {
  // A failed bind is read as the port being in use, which is how the agent's bind is noticed
  // without sending it a request.
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = loopback(port);
  bool taken = bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0;
  close(s);
  return taken;
}

// Polls 200 times, 50 ms apart, so a server gets about ten seconds before the start counts as
// failed.
template <class Ready> bool wait_for(Ready ready) {
  for (int i = 0; i < 200; ++i) {
    if (ready())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// True only when the shell reports status 0, so any failing command fails the chain it is part of.
bool run(const std::string &command) {
  return std::system(command.c_str()) == 0;
}

std::string q(const std::filesystem::path &p) {
  return "'" + p.string() + "'";
}

} // namespace

// Binding to port 0 makes the kernel choose an unused port, which getsockname reads back; the
// socket is then closed so that the server can bind the port itself.
int free_port(bool udp) {
  int s = socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
  sockaddr_in a = loopback(0);
  bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

bool ChildProcess::start(const std::vector<std::string> &argv,
                         const std::vector<std::string> &env) {
  // Read before fork so the child can tell whether the test program died before the death signal
  // was set, which prctl cannot catch afterwards.
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0)
    return false;
  if (pid == 0) {
    // The server must not outlive a test program that crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
      _exit(127);
    // The servers' own chatter stays out of the test output.
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    // putenv keeps the pointers, which stay valid because the strings live in the child's copy of
    // the parent's memory until execvp replaces it.
    for (const auto &e : env)
      putenv(const_cast<char *>(e.c_str()));
    std::vector<char *> args;
    for (const auto &a : argv)
      args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // execvp searches PATH and returns only on failure; the child then ends with 127 without
    // running the parent's exit handlers.
    execvp(args[0], args.data());
    _exit(127);
  }
  pid_ = pid;
  return true;
}

// Asks the process to end, polls up to 40 times 50 ms (two seconds), then kills it and waits
// blocking, so no zombie is left; pid_ set to -1 makes later calls and the destructor do nothing.
void ChildProcess::stop() {
  if (pid_ <= 0)
    return;
  kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 40 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Returns -1 when the loop above has already reaped the child, so only a child still running
  // gets SIGKILL.
  if (waitpid(pid_, &status, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

// waitpid returns 0 while the child runs and its pid once it has ended and is reaped; any other
// result is treated as still running.
bool ChildProcess::ended() {
  if (pid_ <= 0)
    return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_)
    return false;
  pid_ = -1;
  return true;
}

TestBroker::TestBroker() {
  const auto d = dir.path();
  const std::string quiet = " >/dev/null 2>&1";
  const std::string new_key = "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 ";
  // Makes a self-signed certificate and its unencrypted key, named after `name`.
  auto ca = [&](const std::string &name) {
    return run(new_key + "-x509 -nodes -days 2 -subj /CN=" + name + " -keyout " +
               q(d / (name + ".key")) + " -out " + q(d / (name + ".crt")) + quiet);
  };
  // A key and a certificate signed by ca.crt; `key_option` is -nodes or the
  // key's password.
  auto issue = [&](const std::string &name, const std::string &extension,
                   const std::string &key_option) {
    return run(new_key + key_option + " -subj /CN=" + name + " -keyout " + q(d / (name + ".key")) +
               " -out " + q(d / (name + ".csr")) + quiet) &&
           run("printf '" + extension + "\\n' > " + q(d / (name + ".ext"))) &&
           run("openssl x509 -req -in " + q(d / (name + ".csr")) + " -CA " + q(d / "ca.crt") +
               " -CAkey " + q(d / "ca.key") + " -CAcreateserial -days 2 -extfile " +
               q(d / (name + ".ext")) + " -out " + q(d / (name + ".crt")) + quiet);
  };
  // The two CAs come first because issue signs with ca.key; the chain stops at the first failing
  // command.
  if (!ca("ca") || !ca("other_ca") || !issue("server", "subjectAltName=IP:127.0.0.1", "-nodes") ||
      !issue("elsewhere", "subjectAltName=IP:192.0.2.7", "-nodes") ||
      !issue("client", "extendedKeyUsage=clientAuth",
             std::string("-passout pass:") + key_password) ||
      !run("mosquitto_passwd -b -c " + q(d / "passwd") + " " + user + " " + password + quiet)) {
    error = "openssl or mosquitto_passwd failed";
    return;
  }
  // A port found free may be taken by another test program before the broker
  // binds it, and the broker then ends at once; such a start is tried again
  // on new ports.
  for (int attempt = 0; attempt < 3; ++attempt) {
    plain_port = free_port(false);
    tls_port = free_port(false);
    other_name_port = free_port(false);
    client_auth_port = free_port(false);
    // Every listener refuses anonymous clients and reads the password file; TLS listeners also
    // name ca.crt, used to check client certificates where they are required.
    auto listener = [&](int port, const char *cert, const char *key, bool client_cert = false) {
      std::string text = "listener " + std::to_string(port) + " 127.0.0.1\n" +
                         "allow_anonymous false\n" + "password_file " + (d / "passwd").string() +
                         "\n";
      if (cert)
        text += "cafile " + (d / "ca.crt").string() + "\ncertfile " + (d / cert).string() +
                "\nkeyfile " + (d / key).string() + "\n";
      if (client_cert)
        text += "require_certificate true\n";
      return text;
    };
    // per_listener_settings makes each listener's allow_anonymous and password_file apply to it
    // alone.
    write_file(d / "mosquitto.conf",
               "per_listener_settings true\nuser root\npersistence false\nlog_dest none\n" +
                   listener(plain_port, nullptr, nullptr) +
                   listener(tls_port, "server.crt", "server.key") +
                   listener(other_name_port, "elsewhere.crt", "elsewhere.key") +
                   listener(client_auth_port, "server.crt", "server.key", true));
    // Waiting also ends when the process has ended, so a broker that found a port taken fails this
    // attempt at once instead of after ten seconds.
    if (process.start({"mosquitto", "-c", (d / "mosquitto.conf").string()}) && wait_for([&] {
          return process.ended() || (accepts_tcp(plain_port) && accepts_tcp(tls_port) &&
                                     accepts_tcp(other_name_port) && accepts_tcp(client_auth_port));
        }) &&
        !process.ended())
      return;
    // Stops a broker that still runs but did not open all four ports before new ports are tried.
    process.stop();
  }
  error = "mosquitto did not start";
}

// Same retry loop as the broker, but the readiness test is that the agent has bound its UDP port.
TestAgent::TestAgent(bool writable) {
  const auto d = dir.path();
  for (int attempt = 0; attempt < 3; ++attempt) {
    port = free_port(true);
    write_file(d / "snmpd.conf", "agentAddress udp:127.0.0.1:" + std::to_string(port) +
                                     "\n"
                                     "rocommunity public 127.0.0.1\n"
                                     "sysServices 72\n"
                                     "sysLocation Test bench\n"
                                     "createUser shauser SHA shaauth01 AES shapriv01\n"
                                     "createUser md5user MD5 md5auth01 DES md5priv01\n"
                                     "rouser shauser priv\n"
                                     "rouser md5user priv\n"
                                     // A burst of requests (the twin's benchmark sends 512
                                     // at once) must not overflow the agent's socket.
                                     "[snmp] serverRecvBuf 4194304\n" +
                                     (writable ? "rwcommunity private 127.0.0.1\n" : ""));
    // -f keeps snmpd in the foreground, so the forked pid stays the server's; -C skips the default
    // configuration files, and SNMP_PERSISTENT_DIR keeps its stored state in the temporary folder.
    if (process.start({"snmpd", "-f", "-C", "-c", (d / "snmpd.conf").string(), "-Lf",
                       (d / "snmpd.log").string(), "-p", (d / "snmpd.pid").string()},
                      {"SNMP_PERSISTENT_DIR=" + d.string(), "MIBS="}) &&
        wait_for([&] { return process.ended() || udp_taken(port); }) && !process.ended())
      return;
    process.stop();
  }
  error = "snmpd did not start";
}

} // namespace tessitor::test

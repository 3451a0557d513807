#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "support/case_names.h"
#include "support/cli_runner.h"

using namespace tessitor;
using namespace tessitor::test;
namespace fs = std::filesystem;

namespace {

// How a case spoils a configuration folder, the exit status both commands
// give for it and a part of the message both print.
struct StepFault {
  const char *what;
  void (*make)(const fs::path &dir);
  int status;
  const char *message;
};

const StepFault step_faults[] = {
    {"unreadable document",
     [](const fs::path &dir) { write_file(dir / "ParGen.xml", "<Par_Gen><MQTT_Server_URL>x"); }, 2,
     "ParGen.xml: "},
    {"refused check",
     [](const fs::path &dir) {
       write_file(dir / "SNMP_Manager.xml",
                  snmp_xml({{{"IP_Address", "10.0.0.9"},
                             {"OID", "1.3"},
                             {"Type", "Int"},
                             {"Mode", "Get"},
                             {"Number_Bytes", "4"}},
                            {{"IP_Address", " "}},
                            {{"IP_Address", "10.0.0.7"}, {"OID", "1.3"}, {"Number_Bytes", "4"}}}));
     },
     1, "SNMP_Manager.xml: Error row 2!! IP Address is empty"},
    // The checks pass, but the certificate the parameters name is larger
    // than any file the builder reads.
    {"refused build",
     [](const fs::path &dir) {
       write_file(dir / "ParGen.xml", par_gen_xml({{"MQTT_Server_URL", "broker"},
                                                   {"Eth_Conn_Device_Name", "gw"},
                                                   {"NTP_Poll_Time", "60"},
                                                   {"TLS_Server_Auth_Certificate", "ca.pem"}}));
       write_file(dir / "Certificates" / "ca.pem", "");
       fs::resize_file(dir / "Certificates" / "ca.pem", 65u << 20);
     },
     1, "The configuration images were not built: cannot read the certificate file"},
    {"unwritable bin folder",
     [](const fs::path &dir) { write_file(dir / "bin", "a file where the folder belongs"); }, 1,
     "bin"},
};

class BuildAndUpdate : public ImageTest, public testing::WithParamInterface<StepFault> {
protected:
  void SetUp() override { SKIP_WITHOUT_CLI(); }
};

// `build` and `update` run the same step before the device is involved, so
// a fault stops both with the same status and the same words, and neither
// leaves images behind.
TEST_P(BuildAndUpdate, StopWithTheSameStatusAndMessage) {
  const StepFault &f = GetParam();
  fs::create_directories(dir);
  f.make(dir);
  const CliRun build = run_cli("build " + shell_quote(dir));
  const CliRun update = run_cli("update " + shell_quote(dir) + " --device 127.0.0.1");
  EXPECT_EQ(build.status, f.status) << build.err;
  EXPECT_EQ(update.status, f.status) << update.out << update.err;
  EXPECT_NE(build.err.find(f.message), std::string::npos) << build.err;
  EXPECT_EQ(update.err, build.err);
  EXPECT_EQ(build.out, "");
  EXPECT_EQ(update.out, "");
  EXPECT_FALSE(fs::exists(dir / "bin" / "bank1.bin"));
}
INSTANTIATE_TEST_SUITE_P(Cases, BuildAndUpdate, testing::ValuesIn(step_faults),
                         named_by(&StepFault::what));

} // namespace

#include <filesystem>
#include <iostream>
#include <memory>

#include "app/update_step.h"
#include "cli/commands.h"
#include "common/ipv4.h"
#include "common/paths.h"
#include "update/last_update.h"
#include "update/operations_file.h"
#include "update/reachability.h"
#include "update/updater_launch.h"
#include "workspace/data_place.h"
#include "workspace/launcher.h"
#include "workspace/workspace.h"

namespace tessitor::cli {

namespace {

struct UpdateArgs {
  std::string dir, device, option = "firmware+configuration";
  bool no_read_back = false;
};

} // namespace

Run add_update_command(CLI::App &app) {
  auto *sub = app.add_subcommand(
      "update", "Build the images, check that the device answers and start the network updater");
  auto args = std::make_shared<UpdateArgs>();
  sub->add_option("CONFIG_DIR", args->dir, "Configuration folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  sub->add_option("--device", args->device, "IPv4 address of the device (A.B.C.D)")
      ->required()
      ->check([](const std::string &text) {
        return Split_IP_Address(text).valid ? std::string() : "not an IPv4 address A.B.C.D";
      });
  sub->add_option("--option", args->option, "What to update (default firmware+configuration)")
      ->check(CLI::IsMember({"firmware+configuration", "firmware", "configuration"}));
  sub->add_flag("--no-read-back", args->no_read_back,
                "Do not have the updater read the written data back");
  return [args] {
    // The updater, its operations file and the MASTER folder live in the
    // same data folder the configurator uses.
    Workspace ws(data_place_for(executable_dir(nullptr)));
    Fill_English_Texts(ws.Text_Table);
    const TextTable &t = ws.Text_Table;
    ws.Project_Dir = std::filesystem::absolute(path_from_utf8(args->dir));
    ws.Set_Files();
    const int option = args->option == "firmware"        ? Update_Firmware
                       : args->option == "configuration" ? Update_Configuration
                                                         : Update_Firmware_And_Configuration;
    const bool read_back = !args->no_read_back;

    // Check, build and write the images: the device gets only what the
    // editors would accept, as with step 5 in the configurator.
    UpdateStepRequest step_request;
    step_request.config_dir = ws.Project_Dir;
    // A firmware update sends no images: there is nothing to review.
    step_request.review = option != Update_Firmware;
    UpdateStepOutcome step = build_and_write_images(step_request, t);
    if (!step.ok()) {
      std::cerr << step.message << '\n';
      return step.exit_status;
    }
    std::cout << t[91] << utf8_from_path(step.bin_dir) << '\n';
    // What the new images change on the device since the last update
    // (nothing printed on a first update).
    std::cout << format_last_update_review(step.review, t) << std::flush;

    // Does the device answer?
    std::cout << t[1047] << args->device << '\n' << std::flush;
    PingOutcome ping = Send_Ping(args->device, default_ping_hooks());
    if (!ping.answered) {
      std::cerr << ping_failure_message(ping, t).text << '\n';
      return 1;
    }
    std::cout << t[1048] << args->device << '\n';

    // The operations file, once the updater is known to be there.
    UpdaterCommand updater = find_updater(ws.updater_dir(), t);
    if (updater.command.empty()) {
      std::cerr << updater.message << '\n';
      return 2;
    }
    OperationsRequest request = operations_request(ws, args->device, option, read_back);
    const EarlierOperationsFile earlier = note_earlier_operations_file(ws.updater_dir());
    // A file that cannot be written is refused, like a bank file.
    if (auto error = Compile_XML_Parameter_New_Boot(request, ws.updater_dir())) {
      std::cerr << t[1042] << compose_english(*error) << '\n';
      return 1;
    }
    std::cout << t[1049] << utf8_from_path(ws.updater_dir() / Operations_File_Name) << '\n';

    // Start the updater and wait for it, as the configurator does.
    std::cout << t[1050] << utf8_from_path(updater.program) << '\n' << std::flush;
    std::string why;
    StartedProgram program = start_updater(updater, t, why);
    if (!program.started()) {
      std::cerr << why << '\n';
      if (auto error = restore_operations_file(earlier))
        std::cerr << t[1470] << compose_english(*error) << '\n';
      return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!wait_for_program(program, Program_Wait_Limit)) {
      // The images kept as the last update are only those seen to arrive.
      std::cerr << t[1052] << '\n';
      return 0;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    std::cout << t[1051] << seconds.count() << '\n';
    if (option != Update_Firmware)
      if (auto error = store_last_update(ws.Project_Dir, step.images))
        std::cerr << t[1244] << compose_english(*error) << '\n';
    return 0;
  };
}

} // namespace tessitor::cli

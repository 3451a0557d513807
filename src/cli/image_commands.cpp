/*
 * Adds the build and inspect subcommands. build fills an update-step request from its options and
 * runs the shared step with the review off. On success it prints the sizes of both written images
 * and the folder they went to. inspect reads one file within Image_Size_Limit, decodes it and
 * prints the report as text or JSON. A file that is neither image gives exit status 2.
 */
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/update_step.h"
#include "cli/commands.h"
#include "common/configuration_folder.h"
#include "common/xml_document.h"
#include "image/image_builder.h"
#include "image/image_inspect.h"
#include "image/inspect_format.h"

namespace tessitor::cli {

namespace {

// The largest bank2.bin the device holds, with room to spare: more is no
// image, and a device or a huge file must not be read into memory.
constexpr std::uintmax_t Image_Size_Limit = Bank2_Max_Size + 0x10000;

} // namespace

Run add_build_command(CLI::App &app) {
  auto *sub =
      app.add_subcommand("build", "Build bank1.bin and bank2.bin from a configuration folder");
  auto dir = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  sub->add_option("CONFIG_DIR", *dir, "Configuration folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  sub->add_option("--out", *out, "Folder for the bank files (default: CONFIG_DIR/bin)");
  auto no_check = std::make_shared<bool>(false);
  sub->add_flag("--no-check", *no_check,
                "Build without the checks of the editors, exactly as the builder reads the "
                "documents");
  return [dir, out, no_check] {
    TextTable texts;
    Fill_English_Texts(texts);
    UpdateStepRequest request;
    request.config_dir = *dir;
    // An empty --out leaves bin_dir empty, so the step writes into the configuration's own bin
    // folder.
    request.bin_dir = *out;
    // --no-check skips only the editors' checks. The builder's own refusals still stop the step
    // before anything is written.
    request.check = !*no_check;
    request.review = false; // nothing is sent, so there is nothing to review
    UpdateStepOutcome step = build_and_write_images(request, texts);
    if (!step.ok()) {
      std::cerr << step.message << '\n';
      // The exit status is the step's own: 1 when a check, the build or a write refuses, and 2
      // when a document cannot be read.
      return step.exit_status;
    }
    std::cout << Bank1_File_Name << ": " << step.images.bank1.size() << " bytes, "
              << Bank2_File_Name << ": " << step.images.bank2.size() << " bytes, in "
              << step.bin_dir.string() << '\n';
    return 0;
  };
}

Run add_inspect_command(CLI::App &app) {
  auto *sub = app.add_subcommand("inspect", "Decode bank1.bin or bank2.bin");
  auto file = std::make_shared<std::string>();
  auto json = std::make_shared<bool>(false);
  auto summary = std::make_shared<bool>(false);
  sub->add_option("FILE", *file, "bank1.bin or bank2.bin")->required()->check(CLI::ExistingFile);
  sub->add_flag("--json", *json, "Print the decode as JSON");
  sub->add_flag("--summary", *summary, "Print only the summary");
  return [file, json, summary] {
    // A failed read, for example a file larger than the limit, exits with 2 and prints the read's
    // error in English.
    FileRead read = read_regular_file(*file, Image_Size_Limit);
    if (!read.bytes) {
      std::cerr << compose_english(read.error) << '\n';
      return 2;
    }
    InspectReport report = inspect_image(*read.bytes);
    // --summary is passed to either formatter, so it trims the JSON output as well as the text.
    std::cout << (*json ? format_inspect_json(report, *summary)
                        : format_inspect_text(report, *summary));
    // A file that is neither image cannot be read as one.
    return report.kind == "unknown" ? 2 : 0;
  };
}

} // namespace tessitor::cli

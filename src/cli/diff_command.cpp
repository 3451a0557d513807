/*
 * Adds the diff subcommand, which compares two configuration folders or two bank images and prints
 * the differences as text or JSON. Both paths must be of the same kind. Folders go to the
 * configuration diff. Files are read whole and go to the image diff, whose problems with either
 * image are reported beside the differences.
 */
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/configuration_diff.h"
#include "cli/commands.h"
#include "common/paths.h"
#include "common/xml_document.h"
#include "image/image_diff.h"

namespace tessitor::cli {

namespace fs = std::filesystem;

Run add_diff_command(CLI::App &app) {
  auto *sub = app.add_subcommand(
      "diff", "Show what differs between two configuration folders, two bank1.bin or two "
              "bank2.bin files");
  auto a = std::make_shared<std::string>();
  auto b = std::make_shared<std::string>();
  auto json = std::make_shared<bool>(false);
  sub->add_option("A", *a, "The earlier configuration folder or image")
      ->required()
      ->check(CLI::ExistingPath);
  sub->add_option("B", *b, "The later configuration folder or image")
      ->required()
      ->check(CLI::ExistingPath);
  sub->add_flag("--json", *json, "Print the differences as JSON");
  // Exit status as diff(1): 0 the same, 1 different, 2 cannot compare.
  return [a, b, json] {
    TextTable texts;
    Fill_English_Texts(texts);
    const fs::path pa = path_from_utf8(*a), pb = path_from_utf8(*b);
    std::error_code ec;
    // One error code serves both queries. A failed query reads as not a folder, so the pair falls
    // to the file branch, where the read reports it.
    const bool dir_a = fs::is_directory(pa, ec), dir_b = fs::is_directory(pb, ec);
    // A folder and a file cannot be compared, so the exit status is 2.
    if (dir_a != dir_b) {
      std::cerr << texts[1243] << '\n';
      return 2;
    }
    if (dir_a) {
      ConfigDiffOutcome d = diff_configurations(pa, pb, texts);
      if (!d.ok) {
        std::cerr << d.error << '\n';
        return 2;
      }
      // Warnings go to standard error and leave the comparison's result unchanged.
      for (const auto &w : d.diff.warnings)
        std::cerr << w << '\n';
      std::cout << (*json ? format_config_diff_json(d.diff)
                          : format_config_diff_text(d.diff, pa, pb, texts));
      return d.diff.same() ? 0 : 1;
    }
    const auto bytes_a = read_file(pa), bytes_b = read_file(pb);
    if (!bytes_a || !bytes_b) {
      // Names the file that failed: A when A could not be read, otherwise B.
      std::cerr << texts[1242] << (bytes_a ? *b : *a) << '\n';
      return 2;
    }
    ImageDiffOutcome d = diff_images(*bytes_a, *bytes_b, texts);
    if (!d.ok) {
      std::cerr << d.error << '\n';
      return 2;
    }
    // Each problem is tagged with the path as it was given, so the reader knows which image it
    // belongs to.
    for (const auto &p : d.diff.old_problems)
      std::cerr << *a << ": " << p << '\n';
    for (const auto &p : d.diff.new_problems)
      std::cerr << *b << ": " << p << '\n';
    std::cout << (*json ? format_image_diff_json(d.diff) : format_image_diff_text(d.diff, texts));
    // Returns 0 when the images are the same and 1 when they differ.
    return d.diff.same() ? 0 : 1;
  };
}

} // namespace tessitor::cli

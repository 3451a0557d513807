#include "app/update_step.h"

#include <utility>

#include "app/configuration_check.h"
#include "common/configuration_folder.h"

namespace tessitor {

namespace {

UpdateStepOutcome refused(int status, std::string message) {
  UpdateStepOutcome out;
  out.exit_status = status;
  out.message = std::move(message);
  return out;
}

} // namespace

UpdateStepOutcome build_and_write_images(const UpdateStepRequest &request, const TextTable &texts) {
  // The builder reads the documents on disk, not what an editor shows; each
  // is read and parsed once, for the checks and the build alike.
  const ConfigurationDocuments documents = load_configuration_documents(request.config_dir);

  // The images carry only what the editors would accept: a document that
  // fails its check stops here with the check's message. The check ends
  // with the builder's own refusals and hands over the images it built.
  BuildOutcome built;
  if (request.check) {
    if (auto refusal = check_before_build(request.config_dir, documents, texts, &built))
      return refused(refusal->status == DocumentCheck::Status::unreadable ? Step_Unreadable
                                                                          : Step_Refused,
                     std::move(refusal->message));
  } else {
    built = Build_Images(request.config_dir, documents);
  }
  if (!built.ok)
    return refused(built.unreadable ? Step_Unreadable : Step_Refused,
                   compose(built.message, texts));

  // Written before anything is sent: the updater must never send images
  // older than these.
  UpdateStepOutcome out;
  out.bin_dir = request.bin_dir.empty() ? bin_path(request.config_dir) : request.bin_dir;
  if (auto error = Write_Bank_Files(built.images, out.bin_dir))
    return refused(Step_Refused, compose(*error, texts));
  out.images = std::move(built.images);
  if (request.review)
    out.review = compare_with_last_update(request.config_dir, out.images, texts);
  return out;
}

} // namespace tessitor

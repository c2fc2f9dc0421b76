// Feeds arbitrary bytes to the reader of received messages as one message; what it accepts
// has its attachments saved under their safe names in a scratch folder. Every outcome must
// be a message or a code; nothing may crash, hang, or write outside that folder.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/office/attachment_files.h"
#include "platform/office/mime_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    char pattern[] = "/tmp/fuzz-mime-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  office::ParsedMail parsed;
  std::string error;
  if (office::read_mail(std::string_view(reinterpret_cast<const char*>(data), size), parsed, error) != 0) return 0;
  for (const office::MailAttachment& attachment : parsed.attachments) {
    std::string path;
    if (office::save_attachment(dir, attachment.name, attachment.bytes, path, error) &&
        std::filesystem::path(path).parent_path() != dir)
      __builtin_trap();  // an attachment outside its folder
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
  return 0;
}

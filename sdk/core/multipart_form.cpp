/*
 * Collects form parts in memory and writes them as one multipart body. The constructor draws a
 * random boundary that ContentType and Body share, so the header and body must come from the same
 * form. An empty file name is what tells a text field from a file.
 */
#include "sdk/core/multipart_form.h"

#include <random>

namespace qev {
namespace {

// Names and file names go inside a quoted header parameter: no quote, backslash or line break may
// end it early.
std::string QuotedParameter(const std::string& text) {
  // Turns a"b into a%22b, for example.
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '%';
      out += c == '"' ? "22" : "5C";
    } else if (c == '\r' || c == '\n') {
      out += c == '\r' ? "%0D" : "%0A";
    } else {
      out += c;
    }
  }
  return out;
}

// Header values (the mime type) lose line breaks.
std::string HeaderValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

void Append(std::vector<std::uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

MultipartForm::MultipartForm() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  // sizeof counts the closing null, so 63 - 2 = 61 is the index of the last of the 62 characters.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
  boundary_ = "----qevform";
  for (int i = 0; i < 32; ++i) boundary_ += kAlphabet[pick(device)];
}

void MultipartForm::AddField(std::string name, std::string value) {
  parts_.push_back({std::move(name), std::vector<std::uint8_t>(value.begin(), value.end()), {}, {}});
}

void MultipartForm::AddBinaryData(std::string name, std::vector<std::uint8_t> data, std::string fileName, std::string mimeType) {
  // An empty file name is replaced, or Body would write the part as a text field and drop its mime
  // type.
  parts_.push_back({std::move(name), std::move(data), fileName.empty() ? "file.dat" : std::move(fileName), std::move(mimeType)});
}

std::string MultipartForm::ContentType() const { return "multipart/form-data; boundary=" + boundary_; }

std::vector<std::uint8_t> MultipartForm::Body() const {
  std::vector<std::uint8_t> out;
  for (const Part& part : parts_) {
    Append(out, "--" + boundary_ + "\r\n");
    Append(out, "Content-Disposition: form-data; name=\"" + QuotedParameter(part.name) + "\"");
    if (!part.fileName.empty()) {
      Append(out, "; filename=\"" + QuotedParameter(part.fileName) + "\"\r\nContent-Type: " + HeaderValue(part.mimeType));
    }
    // The blank line ends the part's headers; the data then follows as raw bytes, without
    // escaping.
    Append(out, "\r\n\r\n");
    out.insert(out.end(), part.data.begin(), part.data.end());
    Append(out, "\r\n");
  }
  // The closing delimiter has two more dashes. A form with no parts consists of this line alone.
  Append(out, "--" + boundary_ + "--\r\n");
  return out;
}

}  // namespace qev

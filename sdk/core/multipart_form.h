#pragma once
// A multipart form for SendMultiPartFormData: text fields and files, written as one
// "multipart/form-data" body.

#include <cstdint>
#include <string>
#include <vector>

namespace qev {

class MultipartForm {
 public:
  MultipartForm();

  void AddField(std::string name, std::string value);
  void AddBinaryData(std::string name, std::vector<std::uint8_t> data, std::string fileName = "file.dat",
                     std::string mimeType = "application/octet-stream");

  // "multipart/form-data; boundary=...".
  std::string ContentType() const;
  std::vector<std::uint8_t> Body() const;
  const std::string& boundary() const { return boundary_; }

 private:
  struct Part {
    std::string name;
    std::vector<std::uint8_t> data;
    std::string fileName;  // empty for a text field
    std::string mimeType;
  };
  std::string boundary_;
  std::vector<Part> parts_;
};

}  // namespace qev

#include "ProfileEncoding.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Lines the program does not write survive a save only if decoding loses nothing, whatever the bytes.
TEST(ProfileEncoding, EveryFileSurvivesDecodingAndEncoding) {
  std::mt19937 gen(1251);
  for (const std::string mark : {"", "\xEF\xBB\xBF", "\xFF\xFE"}) {
    for (std::size_t size : {0, 1, 2, 3, 4096, 65537}) {
      std::string file = mark;
      for (std::size_t i = 0; i < size; ++i) file += static_cast<char>(gen());
      // Surrogates, lone and paired, are where UTF-16 decoding can lose units.
      if (mark == "\xFF\xFE") file += std::string("\x00\xD8\x00\xDC\x00\xDC\x00\xD8x\x00\x3D\xD8", 12);
      const vcl::TProfileText text = vcl::DecodeProfile(file);
      EXPECT_TRUE(vcl::EncodeProfile(text) == file) << "mark of " << mark.size() << " bytes, size " << size;
    }
  }
}

}  // namespace

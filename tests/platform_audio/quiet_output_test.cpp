// Opening the output quietens the libraries below it: on a machine without
// sound OpenAL Soft's log and the ALSA library would each print their own
// failures, so the program could not say in one line that sound is off.

#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace tk::audio {
namespace {

TEST(QuietOutput, OpeningTheOutputSilencesTheAlsaLibrarysErrors) {
    const char* before = std::getenv("ALSOFT_LOGLEVEL");
    const std::string userLevel = before != nullptr ? before : "";
    auto device = Device::Open(DeviceOptions{});
    // A level the user set is kept; otherwise OpenAL's log is off.
    const char* after = std::getenv("ALSOFT_LOGLEVEL");
    EXPECT_EQ(std::string(after != nullptr ? after : "unset"), before != nullptr ? userLevel : std::string("0"));

    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) GTEST_SKIP() << "no ALSA library on this machine";
    using Open = int (*)(void**, const char*, int, int);
    using Close = int (*)(void*);
    const auto open = reinterpret_cast<Open>(dlsym(alsa, "snd_pcm_open"));
    const auto close = reinterpret_cast<Close>(dlsym(alsa, "snd_pcm_close"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    // A device name ALSA has no definition for: it complains through its
    // error handler.
    void* pcm = nullptr;
    testing::internal::CaptureStderr();
    const int result = open(&pcm, "tk_no_such_pcm", 0, 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    if (result == 0) close(pcm);
    EXPECT_LT(result, 0);
    EXPECT_EQ(printed, "");
    dlclose(alsa);
}

}  // namespace
}  // namespace tk::audio

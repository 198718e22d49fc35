/*
 * Redraws a single line on standard error in place, starting once kMoment has passed since
 * construction; a wipe clears the line but not shown_, so the next update draws at once.
 */
#include "cli/progressbar.h"

#include <cstdio>
#include <unistd.h>

namespace vantle::cli {

namespace {

constexpr auto kMoment = std::chrono::milliseconds(500);
constexpr int kBarWidth = 30;

} // namespace

ProgressBar::ProgressBar(std::string label)
    : label_(std::move(label)), terminal_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now())
{
}

ProgressBar::~ProgressBar() { wipe(); }

void ProgressBar::wipe()
{
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
}

void ProgressBar::update(int64_t done, int64_t total)
{
    if (!terminal_ || total <= 0) return;
    if (!shown_ && std::chrono::steady_clock::now() - start_ < kMoment) return;
    shown_ = true;
    drawn_ = true;
    // 150 of 200 give 150 * 30 / 200 = 22 marks and 8 dashes; `done` must stay within 0 to total,
    // or a string length would turn negative.
    const int filled = int(done * kBarWidth / total);
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '-');
    std::fprintf(stderr, "\r%s [%s] %3d%%  %lld/%lld offsets", label_.c_str(), bar.c_str(), int(done * 100 / total),
                 static_cast<long long>(done), static_cast<long long>(total));
    std::fflush(stderr);
}

} // namespace vantle::cli

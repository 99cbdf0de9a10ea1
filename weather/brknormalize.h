#ifndef WEATHER_BRKNORMALIZE_H
#define WEATHER_BRKNORMALIZE_H

// The storm normaliser: gives every interval between two breakpoints a mean
// intensity within [minIntensity, maxIntensity] cm/h by moving the later
// breakpoints in time, cuts storms at dry intervals and at midnight, and
// hands the rain of a storm that runs into the next storm of the same day
// (or, past midnight, into the next day's first storm) to that storm. The
// result is written as a breakpoint file in the normaliser's layout.
//
//   BrkPointNormalize n(minimum, maximum);
//   if (!n.NormalizeBrkFile(path, storms))
//       show(n.FailureText());
//
// Depths are inches; every depth difference is taken times 2.54 before it is
// compared with the bounds. Times are whole-minute clock times of the day.

#include "weather/brkfile.h"

#include <string>
#include <vector>

// What the creators of breakpoint files say before they smooth the storms.
constexpr const char* kBrkSmoothingNotice =
    "Smoothing abnormal data.\nMay cause storm events to be compressed or expanded.\n(This helps to avoid issues "
    "with Brooks-Corey Calculations)";

class BrkPointNormalize {
public:
    BrkPointNormalize() = default;
    BrkPointNormalize(float minIntensity, float maxIntensity);
    virtual ~BrkPointNormalize() = default;

    // True when the file was written. False when a storm lacks a pair a
    // step needs or runs past midnight of the calendar's last day
    // (HasFailed, GetMessage: "Malformed Data, please check your data
    // (...)", nothing written) or when the file cannot be written (HasFailed
    // false). The part of a storm past midnight of a year's last day goes to
    // day 1 of the next year.
    bool NormalizeBrkFile(const std::string& outputPath, std::vector<BrkPointStorms> input);
    std::string GetMessage() const { return message_; }
    // "Error creating the normalized file." with the reason when there is
    // one: the malformed storm, or the file and why it could not be written.
    std::string FailureText() const;
    bool HasFailed() const { return failed_; }
    // The storms of the last run, in the order they were stored.
    const std::vector<BrkPointStorms>& Storms() const { return storms_; }
    // The file text the last run writes (storms of more than 0.01 inch).
    std::string NormalizedText() const;

    // The steps, open for tests.
    float IntervalTimeShift(float depthCm, float hours) const;
    // False when it stopped at a dry interval, whose first depth index goes
    // to `dryAt`; shifts made before it stay.
    bool ApplyIntensityBounds(std::vector<float>& pairs, int& dryAt) const;
    bool StoreStorm(BrkPointStorms storm);
    bool SplitAtZeroInterval(BrkPointStorms storm, std::vector<float> pairs, int dryAt);
    bool SplitAtMidnight(BrkPointStorms storm, BrkPointStorms next, bool hasNext);
    bool MergeOverlap(BrkPointStorms storm, BrkPointStorms next);

private:
    std::string message_;
    std::string writeError_; // "path: reason" of a write that failed
    bool failed_ = false;
    std::vector<BrkPointStorms> storms_;
    float maxIntensity_ = 10.0f;
    float minIntensity_ = 0.1f;
};

#endif

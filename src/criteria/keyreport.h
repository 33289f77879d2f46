#pragma once

// The report of one key as a single HTML page that needs nothing else: styles and pictures inline, no
// script, and a content security policy that forbids every load from elsewhere. It holds the key in a
// compact form with its picture, the substitution figures, the avalanche figures with both pictures, the
// trace of one block beside a twin with one bit flipped, optionally the nine data sets' battery table,
// and how the report was made.
//
// Every figure comes from the same core functions as the command line's avalanche, nist --dataset all and
// sbox, drawn from the same seed: avalanche's samples are randomBlocks(samples, seededRandom(seed)) and
// the data sets use the seed as nist does. The traced block is the first avalanche sample, its twin has
// block bit 0 flipped; with chaining the register is the first block drawn from seededRandom(~seed).
//
// The texts are in the language of the run (the translator installed when build() is called).

#include "config/keyfile.h"
#include "files/filejob.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace tireon::keyreport {

constexpr int kDefaultSamples = 1000;
constexpr int kDefaultKeySamples = 100; // at most the samples
constexpr int kMaxSamples = 100000;
constexpr int kMaxStreams = 1000;
constexpr std::size_t kStreamLength = 1000000;

struct Options
{
    keyfile::KeyFile key;
    QString keyName; // how the report names the key (a file name)
    int samples = kDefaultSamples;
    int streams = 0; // 0 leaves the data sets out
    std::uint64_t seed = 0;
    // How the report was asked for, shown so that it can be made again: a command line or a window action.
    QString madeBy;
    QString version;
    // Hears the share done in percent, rising, from any thread (never two at once).
    std::function<void(int)> progress;
    // When set and true, the work ends early with `cancelled`.
    const std::atomic<bool> *cancel = nullptr;
};

struct Result
{
    QByteArray html; // UTF-8
    QString error;   // the key's refusal by the block transform, or a data set's failure
    bool cancelled = false;
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Precondition: 1 <= samples <= kMaxSamples, 0 <= streams <= kMaxStreams.
Result build(const Options &options);

// Writes a report through the output rule of JobOutput, readable by its owner only (it holds the key's
// polynomials): Done, or OutputExists, OutputIsDirectory, WriteError.
files::JobStatus write(const QString &path, const QByteArray &html, files::ExistingOutput existing);

// A PNG of width x height pixels from `rgb` (three bytes a pixel, rows top first), stored with zlib
// compression; empty when the sizes do not agree.
QByteArray pngOf(int width, int height, const QByteArray &rgb);

} // namespace tireon::keyreport

#pragma once

// The two file jobs: a file into a "kerun" file and back. Each job runs to one status; the caller turns it
// into the text the window shows (jobMessage).

#include "files/blockcodec.h"
#include "files/fileformat.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QIODevice;
class QSaveFile;

namespace tireon::files {

enum class Direction
{
    Encrypt,
    Decrypt
};

enum class JobStatus
{
    Done,
    ReadError,       // the input could not be opened or read to its announced size
    WriteError,      // the output could not be created, written or moved into place
    Aborted,         // the abort flag was found set after a chunk
    SizeNotMultiple, // decryption input whose size is not a multiple of 30
    TooShort,        // decryption input without a normalization block after the vector
    Damaged,         // decryption input whose header cannot be read back
    NoKey,           // the job was started without a key
};

// The final text of a job, as the file page shows it.
QString jobMessage(JobStatus status, Direction direction);
// The text sent with every progress step.
QString progressText(Direction direction);

struct JobSettings
{
    std::shared_ptr<const BlockCodec> codec;
    bool chaining = false;
    ByteBlock chainVector{};
    // A positive multiple of 30. Smaller values only make tests reach chunk boundaries cheaply.
    qint64 chunkBytes = kDefaultChunkBytes;
    bool twoThreads = true;
    // Polled once after every chunk; may be null.
    const std::atomic<bool> *abort = nullptr;
    // Called with the whole percent done, only when it has grown; may be empty.
    std::function<void(int)> progress;
    // Where the filler bits and the marker come from; null means the system's secure generator.
    RandomSource *random = nullptr;
};

struct JobResult
{
    JobStatus status = JobStatus::Done;
    // With chaining: the last ciphertext block the job saw.
    ByteBlock chainRegister{};
};

// Encrypts `size` bytes read from `in` (a file whose extension was `extension`) into `out`. Nothing is
// committed here: on any status but Done the caller discards what was written.
JobResult encryptStream(QIODevice &in, qint64 size, const QString &extension, QIODevice &out,
                        const JobSettings &settings);

// Decrypts `size` bytes of an encrypted file read from `in`. Once the stored extension is known,
// `openOutput` is asked for the device to write the plain bytes to (null: WriteError); it is not called
// when the input is refused before that.
using OutputOpener = std::function<QIODevice *(const QString &storedExtension)>;
JobResult decryptStream(QIODevice &in, qint64 size, const OutputOpener &openOutput, const JobSettings &settings);

// The jobs on files. The output is written under a temporary name in the target's folder and moved into
// place only when the job is Done, so an existing file of the output name (the input itself included)
// stays as it was on every other outcome. Decryption never creates the intermediate name.
JobResult encryptFile(const QString &path, const JobSettings &settings);
JobResult decryptFile(const QString &path, const JobSettings &settings);

// Moves a job's output into place when the job ended Done (a failed move: WriteError), or drops it on any
// other `status`, which is returned as it is.
JobStatus settleOutput(QSaveFile &output, JobStatus status);

} // namespace tireon::files

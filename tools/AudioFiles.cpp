/*
 * Writes interleaved float samples to disk through libsndfile, with one shared routine behind the
 * 16-bit WAV and the MP3 entry points, and throws ContentError if the file cannot be opened or is
 * cut short.
 */
#include "tools/AudioFiles.h"

#include "tools/ContentError.h"

#include <sndfile.h>

namespace QEL::tools {

namespace {

void write(const std::string& path, const std::vector<float>& interleaved, int rate, int channels, int format,
           const double* quality)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw ContentError("cannot write " + path + ": " + sf_strerror(nullptr));
    // Encoder settings must be sent before the first samples. sf_command takes a non-const
    // pointer, hence the local copy.
    if (quality) {
        double level = *quality;
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    }
    // A frame is one sample per channel: 6 stereo samples make 3 frames.
    sf_count_t frames = sf_count_t(interleaved.size()) / channels;
    sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    // Closed before the check, so the handle is released on the throwing path too.
    sf_close(file);
    if (written != frames)
        throw ContentError("writing " + path + " was cut short");
}

}  // namespace

void writeWav(const std::string& path, const std::vector<float>& interleaved, int rate, int channels)
{
    write(path, interleaved, rate, channels, SF_FORMAT_WAV | SF_FORMAT_PCM_16, nullptr);
}

void writeMp3(const std::string& path, const std::vector<float>& interleaved, int rate, int channels, double quality)
{
    write(path, interleaved, rate, channels, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, &quality);
}

}  // namespace QEL::tools

// Encodes a looping track from the synthesiser's WAV into Ogg Vorbis, which
// the game streams instead of holding the decoded samples: a minute of stereo
// music is about a megabyte on disk and a few kilobytes of buffers in memory.
//
//   kindred-ogg-encode IN.wav OUT.ogg
//
// The stream carries the exact sample count, so a decoder gives back as many
// frames as went in and the loop stays seamless. Written to a temporary file
// renamed into place, so a failed build never leaves half a track.
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Wav.h"

namespace {

// Vorbis quality from -0.1 to 1; 0.2 is about 80 kbit/s for stereo at 44.1 kHz,
// clean for the synthesiser's soft tones.
constexpr float kQuality = 0.2f;

void writePages(ogg_stream_state& stream, std::ofstream& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

void encode(const Sound& sound, const std::string& path) {
    if (sound.channels < 1 || sound.channels > 2 || sound.frames() == 0) throw std::runtime_error("nothing to encode");
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.channels, sound.rate, kQuality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the encoder refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "kindred-ogg-encode");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number: the same track gives the same bytes.
    ogg_stream_init(&stream, 0x4b696e64);

    std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + temporary);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    writePages(stream, out, true);

    const long chunk = 4096;
    std::size_t frames = sound.frames(), done = 0;
    bool ended = false;
    while (!ended) {
        long n = static_cast<long>(std::min<std::size_t>(chunk, frames - done));
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < sound.channels; ++c)
                    buffer[c][i] = sound.samples[(done + static_cast<std::size_t>(i)) * sound.channels + c];
            vorbis_analysis_wrote(&dsp, n);
            done += static_cast<std::size_t>(n);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                writePages(stream, out, false);
                if (packet.e_o_s) ended = true;
            }
        }
    }
    writePages(stream, out, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    out.close();
    if (!out) throw std::runtime_error("cannot write " + temporary);
    std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kindred-ogg-encode IN.wav OUT.ogg\n", stderr);
        return 2;
    }
    try {
        encode(readWav(argv[1]), argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kindred-ogg-encode: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}

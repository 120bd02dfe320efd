#include "engine/audio/audio_stream_ogg.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// What a file may claim before a single sample is decoded. Outside these it is damaged or not
// meant for a game: one hour at the highest rate is far beyond any track we ship.
constexpr int MIN_RATE = 8000, MAX_RATE = 192000;
constexpr int MAX_CHANNELS = 8;
constexpr double MAX_SECONDS = 3600.0;
// A damaged stretch shows as a hole; this many in a row and the rest of the file is given up.
constexpr int MAX_HOLES = 64;

// The compressed bytes as a seekable file for libvorbisfile.
struct MemoryFile {
  const std::string* bytes;
  size_t at = 0;

  static size_t read(void* out, size_t size, size_t count, void* self) {
    auto* f = static_cast<MemoryFile*>(self);
    if (size == 0) return 0;
    size_t n = std::min(count, (f->bytes->size() - f->at) / size);
    std::memcpy(out, f->bytes->data() + f->at, n * size);
    f->at += n * size;
    return n;
  }
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(self);
    const auto size = ogg_int64_t(f->bytes->size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(f->at) : size;
    if (offset < -base || offset > size - base) return -1;
    f->at = size_t(base + offset);
    return 0;
  }
  static long tell(void* self) { return long(static_cast<MemoryFile*>(self)->at); }
};

// One open decoder over a stream's bytes; closed with it.
class VorbisFile {
 public:
  explicit VorbisFile(const std::string& bytes) : src_{&bytes} {
    const ov_callbacks cb{MemoryFile::read, MemoryFile::seek, nullptr, MemoryFile::tell};
    open_ = ov_open_callbacks(&src_, &vf_, nullptr, 0, cb) == 0;
  }
  ~VorbisFile() {
    if (open_) ov_clear(&vf_);
  }
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;

  bool open() const { return open_; }
  OggVorbis_File* get() { return &vf_; }

 private:
  MemoryFile src_;
  OggVorbis_File vf_{};
  bool open_ = false;
};

// Why the headers cannot be played, or "" when they can. Every link of a chained file must
// agree with the first, as the playback reads them as one stream.
std::string header_fault(VorbisFile& f, ogg_int64_t& frames) {
  if (!f.open()) return "not an OGG Vorbis file";
  OggVorbis_File* vf = f.get();
  const vorbis_info* first = ov_info(vf, 0);
  if (!first || first->channels < 1 || first->channels > MAX_CHANNELS) return "channel count out of range";
  if (first->rate < MIN_RATE || first->rate > MAX_RATE) return "sample rate out of range";
  for (long link = 1; link < ov_streams(vf); ++link) {
    const vorbis_info* v = ov_info(vf, int(link));
    if (!v || v->channels != first->channels || v->rate != first->rate) return "links differ in channels or rate";
  }
  frames = ov_pcm_total(vf, -1);
  if (frames <= 0) return "no samples";
  if (double(frames) > MAX_SECONDS * double(first->rate)) return "length out of range";
  return "";
}

// Decodes block by block and hands out single frames; linear interpolation between the
// current and the next frame resamples to the mixer's rate. The decoder's own seeking is never
// used: on a damaged file it walks pages in ways that crash the Ogg layer, so a seek opens the
// file afresh and decodes up to the frame (a few milliseconds for our longest track).
class OggPlayback : public AudioPlayback {
 public:
  explicit OggPlayback(std::shared_ptr<const AudioStreamOggVorbis> s) : s_(std::move(s)) { restart_at(0); }

  int mix(float* out, int frames, double step) override {
    int i = 0;
    for (; i < frames && cur_ok_; ++i) {
      for (int c = 0; c < 2; ++c) {
        float a = cur_[c];
        float b = next_ok_ ? next_[c] : a;
        out[2 * i + c] += a + (b - a) * static_cast<float>(frac_);
      }
      frac_ += step;
      while (frac_ >= 1.0 && cur_ok_) {
        frac_ -= 1.0;
        cur_ = next_;
        cur_ok_ = next_ok_;
        cur_index_ = next_index_;
        next_ok_ = read_frame(next_, next_index_);
      }
    }
    return i;
  }

  double position() const override {
    return cur_ok_ ? (static_cast<double>(cur_index_) + frac_) / s_->mix_rate() : s_->length();
  }

  void seek(double seconds) override {
    double f = std::clamp(seconds * s_->mix_rate(), 0.0, static_cast<double>(s_->frame_count()));
    restart_at(static_cast<unsigned>(f));
  }

  bool finished() const override { return !cur_ok_; }

 private:
  static constexpr int BLOCK = 1024;

  void restart_at(unsigned frame) {
    cur_ok_ = next_ok_ = false;
    frac_ = 0.0;
    if (frame >= s_->frame_count() || !reopen()) return;
    while (read_index_ + unsigned(have_) <= frame) {
      read_index_ += unsigned(have_);
      if (!refill()) return;
    }
    used_ = int(frame - read_index_);
    read_index_ = frame;
    cur_ok_ = read_frame(cur_, cur_index_);
    next_ok_ = cur_ok_ && read_frame(next_, next_index_);
  }

  // A new decoder at the first frame, nothing decoded yet.
  bool reopen() {
    dec_ = std::make_unique<VorbisFile>(s_->bytes());
    have_ = used_ = 0;
    read_index_ = 0;
    return dec_->open();
  }

  // Holes in a damaged file are stepped over; any other error ends the stream.
  bool refill() {
    const int ch = std::min(s_->channels(), 2);
    have_ = used_ = 0;
    for (int holes = 0; holes < MAX_HOLES;) {
      float** pcm = nullptr;
      int link = 0;
      const long n = ov_read_float(dec_->get(), &pcm, BLOCK, &link);
      if (n == OV_HOLE) {
        ++holes;
        continue;
      }
      if (n <= 0) return false;
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < ch; ++c) buf_[size_t(i * ch + c)] = pcm[c][i];
      have_ = int(n);
      return true;
    }
    return false;
  }

  bool read_frame(std::array<float, 2>& f, unsigned& index) {
    if (used_ >= have_ && !refill()) {
      if (!s_->loop || !reopen() || !refill()) return false;
    }
    int ch = std::min(s_->channels(), 2);
    f[0] = buf_[static_cast<size_t>(used_ * ch)];
    f[1] = ch == 2 ? buf_[static_cast<size_t>(used_ * ch + 1)] : f[0];
    ++used_;
    index = read_index_++;
    return true;
  }

  std::shared_ptr<const AudioStreamOggVorbis> s_;
  std::unique_ptr<VorbisFile> dec_;
  std::array<float, 2 * BLOCK> buf_{};
  int have_ = 0, used_ = 0;
  unsigned read_index_ = 0;
  std::array<float, 2> cur_{}, next_{};
  bool cur_ok_ = false, next_ok_ = false;
  unsigned cur_index_ = 0, next_index_ = 0;
  double frac_ = 0.0;
};

}  // namespace

std::shared_ptr<AudioStreamOggVorbis> AudioStreamOggVorbis::load_from_file(std::string_view path, std::string* error) {
  std::string why;
  auto bytes = files::read_text(path);
  auto s = bytes ? load_from_buffer(std::move(*bytes), &why) : nullptr;
  if (!bytes) why = "cannot read the file";
  if (!s) print_error(format("[audio] %.*s refused: %s", int(path.size()), path.data(), why.c_str()));
  if (error) *error = why;
  return s;
}

std::shared_ptr<AudioStreamOggVorbis> AudioStreamOggVorbis::load_from_buffer(std::string bytes, std::string* error) {
  ogg_int64_t frames = 0;
  std::string why;
  int rate = 0, channels = 0;
  {
    VorbisFile f(bytes);
    why = header_fault(f, frames);
    if (why.empty()) {
      rate = int(ov_info(f.get(), 0)->rate);
      channels = ov_info(f.get(), 0)->channels;
    }
  }
  if (error) *error = why;
  if (!why.empty()) return nullptr;
  auto s = std::make_shared<AudioStreamOggVorbis>();
  s->bytes_ = std::move(bytes);
  s->rate_ = rate;
  s->channels_ = channels;
  s->frames_ = unsigned(frames);
  return s;
}

std::unique_ptr<AudioPlayback> AudioStreamOggVorbis::instantiate() const {
  return std::make_unique<OggPlayback>(std::static_pointer_cast<const AudioStreamOggVorbis>(shared_from_this()));
}

}  // namespace eng

// A DOS viewer that records what the real card shows: it plays its animation through the same
// core as ANIVU.EXE and, after every frame, appends the visible screen (read back through the
// banked window) and the DAC (INT 10h 1017h) to the program's name with the extension .DMP.
// Before playing it writes CARD.BIN: the VESA BIOS's memory size and mode list as 4F00h and
// 4F01h report them, so that the emulated card can be configured as this one.
//
// CARD.BIN: u32 memory bytes, u16 mode count, then per mode u16 number, u16 width, u16 height,
// u8 bits per pixel, u16 bytes per scan line, u16 granularity (KiB), u8 described (4F01h
// succeeded). Each frame of the .DMP file: u16 mode, width, height, bits per pixel, bytes per
// scan line, frame index, 4 zero bytes; the 768 DAC bytes; the visible rows without padding.
#include <cstring>

#include "anipak_version.h"
#include "common/little_endian.h"
#include "platform/dos/face/dos_machine.h"
#include "platform/dos/face/environment.h"
#include "platform/dos/runtime/real_mode.h"
#include "platform/dos/runtime/start.h"
#include "viewer/run_viewer.h"

namespace {

using dos::RealRegs;

constexpr std::uint16_t kVbeSuccess = 0x004F;

void Video(RealRegs& regs) { dos_real_int(0x10, &regs); }

// INT 21h 3Ch: a new (or emptied) file; 0 when it cannot be made.
std::uint16_t CreateFile(const char* name) {
  RealRegs regs;
  regs.eax = 0x3C00;
  regs.ds = dos::SegmentOf(name);
  regs.edx = dos::OffsetOf(name);
  dos::Dos(regs);
  return regs.Carry() ? 0 : regs.ax();
}

// The information block of `mode`; false when 4F01h fails.
bool ModeInfo(std::uint16_t mode, std::uint8_t (&info)[256]) {
  std::memset(info, 0, sizeof info);
  RealRegs regs;
  regs.eax = 0x4F01;
  regs.ecx = mode;
  regs.es = dos::SegmentOf(info);
  regs.edi = dos::OffsetOf(info);
  Video(regs);
  return regs.ax() == kVbeSuccess;
}

struct Geometry {
  std::uint16_t mode = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint16_t pitch = 0;
  std::uint32_t granule = 65536;  // bytes
};

// The mode the card is in: a VESA mode by 4F03h, else the BIOS mode (13h: 320x200, 8 bits).
Geometry CurrentGeometry() {
  Geometry g;
  RealRegs regs;
  regs.eax = 0x4F03;
  Video(regs);
  std::uint8_t info[256];
  if (regs.ax() == kVbeSuccess && (regs.bx() & 0x3FFF) >= 0x100 && ModeInfo(regs.bx() & 0x3FFF, info)) {
    g.mode = regs.bx() & 0x3FFF;
    g.width = LoadU16(info + 18);
    g.height = LoadU16(info + 20);
    g.bitsPerPixel = info[25];
    g.pitch = LoadU16(info + 16);
    g.granule = static_cast<std::uint32_t>(LoadU16(info + 4)) * 1024;
    return g;
  }
  regs = {};
  regs.eax = 0x0F00;
  Video(regs);
  g.mode = regs.al() & 0x7F;
  if (g.mode == 0x13) {
    g.width = 320;
    g.height = 200;
    g.bitsPerPixel = 8;
    g.pitch = 320;
  }
  return g;
}

class DumpingMachine : public dos::DosMachine {
 public:
  void Open(const char* name) { file_ = CreateFile(name); }
  // The frame the core has finished, as the card shows it.
  void Present() override;

 private:
  void Put(const void* bytes, std::uint32_t count) {
    std::uint32_t written = 0;
    if (file_ != 0) Write(file_, bytes, count, &written);
  }
  // The visible rows, each read in pieces that do not cross a window's end; the window is put
  // back where the core left it.
  void PutScreen(const Geometry& g);

  std::uint16_t file_ = 0;
  std::uint16_t frame_ = 0;
};

void DumpingMachine::Present() {
  const Geometry g = CurrentGeometry();
  std::uint8_t header[16] = {};
  StoreU16(header + 0, g.mode);
  StoreU16(header + 2, g.width);
  StoreU16(header + 4, g.height);
  StoreU16(header + 6, g.bitsPerPixel);
  StoreU16(header + 8, g.pitch);
  StoreU16(header + 10, frame_++);
  Put(header, sizeof header);
  std::uint8_t dac[768];
  RealRegs regs;
  regs.eax = 0x1017;
  regs.ebx = 0;
  regs.ecx = 256;
  regs.es = dos::SegmentOf(dac);
  regs.edx = dos::OffsetOf(dac);
  Video(regs);
  Put(dac, sizeof dac);
  PutScreen(g);
}

void DumpingMachine::PutScreen(const Geometry& g) {
  const std::uint32_t rowBytes = static_cast<std::uint32_t>(g.width) * ((g.bitsPerPixel + 7) / 8);
  const bool banked = g.mode >= 0x100;
  RealRegs saved;
  saved.eax = 0x4F05;
  saved.ebx = 0x0100;  // get window A's position
  if (banked) Video(saved);
  std::uint32_t bank = 0xFFFFFFFF;
  for (std::uint32_t y = 0; y < g.height; ++y) {
    std::uint32_t done = 0;
    while (done < rowBytes) {
      const std::uint32_t linear = y * g.pitch + done;
      const std::uint32_t at = banked ? linear % g.granule : linear;
      if (banked && linear / g.granule != bank) {
        bank = linear / g.granule;
        RealRegs regs;
        regs.eax = 0x4F05;
        regs.edx = bank;
        Video(regs);
      }
      const std::uint32_t room = 65536 - at;
      const std::uint32_t piece = rowBytes - done < room ? rowBytes - done : room;
      Put(WindowA() + at, piece);
      done += piece;
    }
  }
  if (banked) {
    RealRegs regs;
    regs.eax = 0x4F05;
    regs.edx = saved.dx();
    Video(regs);
  }
}

void WriteCardReport() {
  const std::uint16_t file = CreateFile("CARD.BIN");
  if (file == 0) return;
  static std::uint8_t controller[512];
  std::memcpy(controller, "VBE2", 4);
  RealRegs regs;
  regs.eax = 0x4F00;
  regs.es = dos::SegmentOf(controller);
  regs.edi = dos::OffsetOf(controller);
  Video(regs);
  static std::uint8_t report[4 + 2 + 256 * 12];
  std::uint32_t length = 6;
  std::uint16_t count = 0;
  if (regs.ax() == kVbeSuccess) {
    StoreU32(report, static_cast<std::uint32_t>(LoadU16(controller + 18)) * 65536);
    const std::uint32_t list = LoadU32(controller + 14);
    const auto* modes = dos::FromLinear<const std::uint8_t>(dos::LinearFromFar(list));
    for (; count < 256 && LoadU16(modes + 2 * count) != 0xFFFF; ++count) {
      const std::uint16_t number = LoadU16(modes + 2 * count);
      std::uint8_t info[256];
      const bool described = ModeInfo(number, info);
      std::uint8_t* row = report + length;
      StoreU16(row + 0, number);
      StoreU16(row + 2, LoadU16(info + 18));
      StoreU16(row + 4, LoadU16(info + 20));
      row[6] = info[25];
      StoreU16(row + 7, LoadU16(info + 16));
      StoreU16(row + 9, LoadU16(info + 4));
      row[11] = described ? 1 : 0;
      length += 12;
    }
  }
  StoreU16(report + 4, count);
  RealRegs write;
  write.eax = 0x4000;
  write.ebx = file;
  write.ecx = length;
  write.ds = dos::SegmentOf(report);
  write.edx = dos::OffsetOf(report);
  dos::Dos(write);
  write = {};
  write.eax = 0x3E00;
  write.ebx = file;
  dos::Dos(write);
}

}  // namespace

int DosMain() {
  WriteCardReport();
  static DumpingMachine machine;
  // The program's own path with the extension .DMP.
  static char name[128];
  const std::string_view path = dos::ProgramPath();
  if (path.size() >= 4 && path.size() < sizeof name) {
    std::memcpy(name, path.data(), path.size() - 4);
    std::memcpy(name + path.size() - 4, ".DMP", 5);
    machine.Open(name);
  }
  RunViewer(machine, kAnipakVersion);
}

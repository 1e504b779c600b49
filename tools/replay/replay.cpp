// rondelo-replay: plays a script of timer events, pointer events and option changes against the real
// game window, headless, on a fake monotonic clock, and prints the game's state on request.
// Used by the tests and for bug reports: the same script gives the same game, every time.
#include "game/principale.h"
#include "game/rondelo_identity.h"
#include "replay_input.h"
#include "script.h"
#include "sound_replay.h"

#include "platform/app/offscreen_window.h"
#include "platform/application/headless_host.h"
#include "platform/core/messages.h"
#include "platform/render/png_writer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct TOptions {
  std::string Dir;
  int ClientW = 345, ClientH = 540;
  int OuterW = -1, OuterH = -1;
  bool HaveSeed = false;
  std::uint32_t Seed = 0;
  char DecimalMark = 0; // 0: the user's locale
  bool Gl = false;      // real frames in a real (hidden) window
  double Scale = 1;     // the screen's: frames of Scale device pixels per client pixel
  std::string Audio;    // the WAV file of the whole script's sound
};

// Returns the folder with its trailing slash, so /opt/game/rondelo-replay gives /opt/game/. If the
// link cannot be read, the current folder stands in.
std::string ExecutableFolder() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  // readlink writes no terminating zero, so the string is built from the returned length.
  std::string path(buffer, std::size_t(n));
  return path.substr(0, path.find_last_of('/') + 1);
}

void Usage() {
  std::fprintf(stderr, "usage: rondelo-replay [--dir FOLDER] [--client W H] [--outer W H] [--seed N] "
                       "[--decimal-separator C] [--gl] [--scale S] [--audio FILE.wav] < script\n"
                       "  W and H from 1 to 32767, N from 0 to 4294967295, C one mark that is not a digit, "
                       "a sign, an exponent or a space, S above 0 and up to 8, FILE.wav not empty\n");
}

// A window side given on the command line.
bool ParseSide(const char* text, int& side) {
  long long value = 0;
  // On failure side keeps its old value. The upper bound also makes the narrowing to int below
  // lossless.
  if (!ParseWhole(text, 1, MaxWindowSide, value)) return false;
  side = int(value);
  return true;
}

bool ParseOptions(int argc, char** argv, TOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto need = [&](int count) { return i + count < argc; };
    if (a == "--dir" && need(1)) {
      o.Dir = argv[++i];
    } else if (a == "--client" && need(2)) {
      if (!ParseSide(argv[++i], o.ClientW) || !ParseSide(argv[++i], o.ClientH)) return false;
    } else if (a == "--outer" && need(2)) {
      if (!ParseSide(argv[++i], o.OuterW) || !ParseSide(argv[++i], o.OuterH)) return false;
    } else if (a == "--seed" && need(1)) {
      long long seed = 0;
      if (!ParseWhole(argv[++i], 0, UINT32_MAX, seed)) return false;
      o.HaveSeed = true;
      o.Seed = std::uint32_t(seed);
    } else if (a == "--audio" && need(1)) {
      o.Audio = argv[++i];
      if (o.Audio.empty()) return false; // a file with no name: nothing would be written
    } else if (a == "--scale" && need(1)) {
      char* end = nullptr;
      const char* text = argv[++i];
      o.Scale = std::strtod(text, &end);
      if (end == text || *end != 0 || !(o.Scale > 0 && o.Scale <= 8)) return false;
    } else if (a == "--gl") {
      o.Gl = true;
    } else if (a == "--decimal-separator" && need(1)) {
      // The same marks the game takes from a locale: no digit, sign, exponent or space.
      const std::string mark = argv[++i];
      if (mark.size() != 1 || !TNumberFormat::IsUsableSeparator(mark[0])) return false;
      o.DecimalMark = mark[0];
    } else {
      return false;
    }
  }
  if (o.OuterW < 0) {
    o.OuterW = o.ClientW;
    o.OuterH = o.ClientH;
  }
  return true;
}

// JSON numbers: 9 significant digits; what JSON cannot hold becomes null.
std::string Num(double v) {
  // JSON has no spelling for infinities or NaN.
  if (!std::isfinite(v)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

std::string Str(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    // Where char is signed, the bytes of an accented letter are negative and would pass the c <
    // 0x20 test below without this conversion.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

// A client length in a frame's device pixels at the screen's scale.
int FrameSide(int clientPixels, double scale) {
  return std::max(1, int(std::lround(clientPixels * scale)));
}

// The largest frame side read back with --gl: the largest colour buffer the software renderer (and
// most drivers) can make, a frame of 1 GiB at most.
constexpr int MaxFrameSide = 16384;

// With --gl, every frame the script asks for (the first at the client's size, then each resize) can
// be drawn and read back: said before anything runs.
bool FramesFit(const TOptions& o, const std::vector<TCommand>& commands, std::string& error) {
  if (!o.Gl) return true;
  auto fits = [&](const std::string& where, int w, int h) {
    if (FrameSide(w, o.Scale) <= MaxFrameSide && FrameSide(h, o.Scale) <= MaxFrameSide) return true;
    error = where + "a frame of " + std::to_string(w) + " x " + std::to_string(h) + " at scale " +
            Num(o.Scale) + " is more than can be read back: at most " + std::to_string(MaxFrameSide) +
            " pixels a side";
    return false;
  };
  if (!fits("", o.ClientW, o.ClientH)) return false;
  for (const TCommand& c : commands)
    if (c.Verb == "resize" && !fits("line " + std::to_string(c.Line) + ": ", std::atoi(c.Args[0].c_str()),
                                    std::atoi(c.Args[1].c_str())))
      return false;
  return true;
}

// Streaming a bool directly would print 1 or 0, which JSON reads as numbers.
const char* Bool(bool b) {
  return b ? "true" : "false";
}

// The options as the dump has always listed them: the track bars, then the list's item, then the
// box, each in the table's order, by the control's name.
std::string OptionsDump(TfPrincipale& f) {
  std::string out;
  for (const auto genre : {TfPrincipale::TGenreOption::Curseur, TfPrincipale::TGenreOption::Liste,
                           TfPrincipale::TGenreOption::Case})
    for (const TfPrincipale::TOption& o : TfPrincipale::Options) {
      if (o.Genre != genre) continue;
      const TWindowItem* c = f.ControleOption(o);
      out += std::string(out.empty() ? "\"" : ",\"") + o.Controle + "\":";
      if (genre == TfPrincipale::TGenreOption::Curseur)
        out += Num(static_cast<const TTrackBar*>(c)->Value());
      else if (genre == TfPrincipale::TGenreOption::Liste)
        out += std::to_string(static_cast<const TComboBox*>(c)->ItemIndex());
      else
        out += Bool(static_cast<const TCheckBox*>(c)->IsChecked());
    }
  return out;
}

TSensorState StateNamed(const std::string& name) {
  TSensorState state = TSensorState::Ready;
  SensorStateNamed(name, state);
  return state;
}

class TReplay {
public:
  explicit TReplay(const TOptions& options)
      : scale_(options.Scale),
        host_(options.Dir.empty() ? ExecutableFolder() : options.Dir,
              options.HaveSeed ? options.Seed
                               : std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()),
              RondeloName) {
    TProgramServices& app = host_.Application();
    app.NumberFormat = TNumberFormat::FromUserLocale();
    if (options.DecimalMark) app.NumberFormat.DecimalMark = options.DecimalMark;

    if (options.Gl) {
      window_ = std::make_unique<TOffscreenWindow>(Device(options.ClientW), Device(options.ClientH));
      if (!window_->Ok()) throw std::runtime_error("no real window for --gl: " + window_->Error());
      host_.Painter = [this](TWindowRoot& form) { window_->Draw(form); };
    }
    form_ = std::make_unique<TfPrincipale>(app);
    form_->SetInnerSize(float(options.ClientW), float(options.ClientH));
    form_->OuterWidth = options.OuterW;
    form_->OuterHeight = options.OuterH;
    // Count the game's ticks without changing what a tick does.
    THandler tick = form_->aniBouclePrincipale->OnProcess;
    form_->aniBouclePrincipale->OnProcess = [this, tick](TNode* sender) {
      ++ticks_;
      tick(sender);
    };
    host_.Create(*form_);
  }

  void WriteWav(const std::string& path) { sound_.WriteWav(path); }
  // The game asked to end (Ctrl+Q): the script stops there, as the program would.
  bool Closed() const { return form_->CloseRequested(); }

  // Runs one command; false with a message when the tool must stop.
  bool Run(const TCommand& c, std::string& error) {
    const bool ran = RunCommand(c, error);
    // A live event's readings are its own: what it did not read goes with it.
    if (live_ && c.Verb != "clock") host_.DropReadings();
    return ran;
  }

private:
  bool RunCommand(const TCommand& c, std::string& error) {
    const auto& a = c.Args;
    if (c.Verb == "live") {
      live_ = true;
    } else if (c.Verb == "clock") {
      host_.QueueReading(std::strtod(a[0].c_str(), nullptr));
    } else if (c.Verb == "timer") {
      host_.TimerEventOnly(*form_);
    } else if (c.Verb == "draw") {
      host_.Frame(*form_);
    } else if (c.Verb == "cancel") {
      pointerX_ = std::strtof(a[0].c_str(), nullptr), pointerY_ = std::strtof(a[1].c_str(), nullptr);
      held_ = 0;
      form_->CancelPress(pointerX_, pointerY_);
    } else if (c.Verb == "running") {
      running_.push_back({a[0], std::strtod(a[1].c_str(), nullptr), std::strtod(a[2].c_str(), nullptr),
                          std::strtof(a[3].c_str(), nullptr), std::strtof(a[4].c_str(), nullptr)});
    } else if (c.Verb == "panel") {
      panel_ = {true, a[0] == "1", std::strtof(a[1].c_str(), nullptr), std::strtof(a[2].c_str(), nullptr)};
    } else if (c.Verb == "run-up") {
      runUp_ = {std::strtod(a[0].c_str(), nullptr), std::atoi(a[1].c_str()), std::atoi(a[2].c_str())};
    } else if (c.Verb == "match") {
      TfPrincipale::TDebutPartie start;
      start.Animations = std::move(running_);
      running_.clear();
      start.Elan = runUp_.Step, start.SensX = runUp_.X, start.SensY = runUp_.Y;
      runUp_ = {};
      start.PanneauDonne = panel_.Given;
      start.PanneauVisible = panel_.Shown, start.PanneauX = panel_.X, start.PanneauY = panel_.Y;
      panel_ = {};
      // The live game had the sensor attached unless it saw none.
      const TFakeSensorDevice* sensor = host_.Sensor().Listed();
      start.Capteur = sensor && sensor->State() != TSensorState::Removed;
      start.Graine = std::uint32_t(std::strtoull(a[0].c_str(), nullptr, 10));
      start.Son = a[1] == "1";
      start.CPUX = std::strtof(a[2].c_str(), nullptr);
      start.Joueur = {std::strtof(a[3].c_str(), nullptr), std::strtof(a[4].c_str(), nullptr),
                      std::strtof(a[5].c_str(), nullptr)};
      start.Directions = unsigned(std::atoi(a[6].c_str()));
      start.ManetteX = std::strtof(a[7].c_str(), nullptr),
      start.ManetteY = std::strtof(a[8].c_str(), nullptr);
      start.PaletVisible = a[9] == "1";
      start.PaletOpacite = std::strtof(a[10].c_str(), nullptr);
      host_.Application().RunHandler([&] { form_->DebutPartie(start); });
      DrawIfAsked();
    } else if (c.Verb == "wait") {
      const long long target = host_.Milliseconds() + std::atoll(a[0].c_str()) + carry_;
      while (host_.Milliseconds() + TAnimationClock::TimerPeriodMs <= target)
        host_.TimerEvent(*form_);
      carry_ = target - host_.Milliseconds();
    } else if (c.Verb == "ticks") {
      // Gives up when 100000 timer events in a row bring no tick (a paused or stopped loop).
      const long long goal = ticks_ + std::atoll(a[0].c_str());
      long long idle = 0;
      while (ticks_ < goal) {
        if (++idle > 100000) {
          error = "line " + std::to_string(c.Line) + ": no tick after 100000 timer events";
          return false;
        }
        const long long before = ticks_;
        host_.TimerEvent(*form_);
        if (ticks_ != before) idle = 0;
      }
    } else if (c.Verb == "press" || c.Verb == "release" || c.Verb == "move" || c.Verb == "click") {
      Pointer(c);
    } else if (c.Verb == "set") {
      Set(a[0], std::strtod(a[1].c_str(), nullptr));
    } else if (c.Verb == "call") {
      Call(a[0]);
    } else if (c.Verb == "sensor") {
      TFakeSensorBackend& sensor = host_.Sensor();
      if (a[0] == "none") {
        sensor.Unplug();
      } else {
        const double ax = std::strtod(a[0].c_str(), nullptr), ay = std::strtod(a[1].c_str(), nullptr);
        const TSensorState state = a.size() > 2 ? StateNamed(a[2]) : TSensorState::Ready;
        if (sensor.Listed()) {
          sensor.SetReadings(ax, ay);
          sensor.SetState(state);
        } else {
          sensor.Plug(ax, ay, state);
        }
      }
      DrawIfAsked();
    } else if (c.Verb == "resize") {
      // The window dragged to a new size: client area, then the whole window (the client's by default).
      const float w = std::strtof(a[0].c_str(), nullptr), h = std::strtof(a[1].c_str(), nullptr);
      const int ow = a.size() > 2 ? std::atoi(a[2].c_str()) : int(std::lround(w)),
                oh = a.size() > 2 ? std::atoi(a[3].c_str()) : int(std::lround(h));
      if (window_ && !window_->SetSize(Device(w), Device(h))) {
        error = "line " + std::to_string(c.Line) + ": no frame of " + a[0] + " x " + a[1] + " pixels";
        return false;
      }
      form_->Resize(w, h, ow, oh);
      DrawIfAsked();
    } else if (c.Verb == "key") { // pressed and released
      form_->KeyDown(*KeyNamed(a[0]));
      form_->KeyDown(KeyCharacter(a[0]));
      form_->KeyUp(*KeyNamed(a[0]));
      DrawIfAsked();
    } else if (c.Verb == "keydown") {
      const TKeyEvent key = KeyAt(a);
      form_->KeyDown(key);
      if (key.Character) form_->KeyDown(key.Character);
      DrawIfAsked();
    } else if (c.Verb == "keyup") {
      form_->KeyUp(KeyAt(a));
      DrawIfAsked();
    } else if (c.Verb == "pad") {
      if (a[0] == "axis")
        host_.GamepadAxis(*form_, *GamepadAxisOfWord(a[1]), std::strtof(a[2].c_str(), nullptr));
      else if (a[0] == "heard")
        host_.HeardStick(*GamepadAxisOfWord(a[1]), std::strtof(a[2].c_str(), nullptr));
      else if (a[2] == "down")
        form_->GamepadButtonDown(*GamepadButtonOfWord(a[1]));
      else
        form_->GamepadButtonUp(*GamepadButtonOfWord(a[1]));
      DrawIfAsked();
    } else if (c.Verb == "window") {
      const TWindowEvent event = WindowEventNamed(a[0]);
      if (live_) { // the live run said where a press ended
        host_.TellWindowState(*form_, event);
      } else {
        if (event == TWindowEvent::Hidden || event == TWindowEvent::FocusLost) held_ = 0; // the press ends
        host_.WindowEvent(*form_, event, pointerX_, pointerY_);
      }
      DrawIfAsked();
    } else if (c.Verb == "dump") {
      std::cout << Dump() << std::endl;
    } else if (c.Verb == "frame") { // only with --gl: the parser refuses it otherwise
      // Before the window is shown there is nothing on screen to save: an empty (transparent) frame.
      bool saved = false;
      if (host_.Shown()) {
        window_->Draw(*form_);
        saved = window_->SavePng(a[0]);
      } else {
        host_.FrameIfAsked(*form_);
        saved = WritePng(a[0], EmptyFrame());
      }
      if (!saved) {
        error = "line " + std::to_string(c.Line) + ": cannot write " + a[0];
        return false;
      }
    }
    return true;
  }

  // A recorded run draws only where its live window drew.
  void DrawIfAsked() {
    if (!live_) host_.FrameIfAsked(*form_);
  }

  // The key named, at the place given after its name (its place on a US keyboard otherwise).
  static TKeyEvent KeyAt(const std::vector<std::string>& a) {
    std::string name;
    int place = 0;
    if (!KeyAndPlace(a[0], name, place)) return *KeyNamed(a[0]);
    TKeyEvent key = *KeyNamed(name);
    key.Position = place;
    return key;
  }

  // A client length in the frame's device pixels.
  int Device(double clientPixels) const { return std::max(1, int(std::lround(clientPixels * scale_))); }

  TPixelImage EmptyFrame() const {
    TPixelImage empty{window_->Width(), window_->Height(), {}};
    empty.Pixels.assign(std::size_t(empty.Width) * std::size_t(empty.Height) * 4, 0);
    return empty;
  }

  // Hidden and the two focus events are matched by name; everything else means Shown.
  static TWindowEvent WindowEventNamed(const std::string& name) {
    if (name == "hidden") return TWindowEvent::Hidden;
    if (name == "focus-lost") return TWindowEvent::FocusLost;
    if (name == "focus-gained") return TWindowEvent::FocusGained;
    return TWindowEvent::Shown;
  }

  static TPointerButton ButtonNamed(const std::string& name) {
    if (name == "right") return TPointerButton::Right;
    if (name == "middle") return TPointerButton::Middle;
    return TPointerButton::Left;
  }

  void Pointer(const TCommand& c) {
    const float x = std::strtof(c.Args[0].c_str(), nullptr), y = std::strtof(c.Args[1].c_str(), nullptr);
    pointerX_ = x, pointerY_ = y;
    const std::string button = c.Args.size() > 2 ? c.Args[2] : "left";
    if (c.Verb == "click") {
      held_ |= HeldLeftButton;
      form_->MouseDown(TPointerButton::Left, held_, x, y);
      DrawIfAsked();
      held_ &= ~HeldLeftButton;
      form_->MouseUp(TPointerButton::Left, held_, x, y);
    } else if (c.Verb == "press") {
      held_ |= ButtonFlag(ButtonNamed(button));
      form_->MouseDown(ButtonNamed(button), held_, x, y);
    } else if (c.Verb == "release") {
      held_ &= ~ButtonFlag(ButtonNamed(button));
      form_->MouseUp(ButtonNamed(button), held_, x, y);
    } else {
      form_->MouseMove(button == "none" ? 0 : ButtonFlag(ButtonNamed(button)), x, y);
    }
    DrawIfAsked();
  }

  // An option's control by its name: a track bar takes the value, the list the item's index, a box
  // its state (through the handler runner, as its change handler runs).
  void Set(const std::string& name, double value) {
    for (const TfPrincipale::TOption& o : TfPrincipale::Options) {
      if (name != o.Controle) continue;
      TWindowItem* c = form_->ControleOption(o);
      switch (o.Genre) {
      case TfPrincipale::TGenreOption::Curseur:
        static_cast<TTrackBar*>(c)->SetValue(float(value));
        break;
      case TfPrincipale::TGenreOption::Liste:
        static_cast<TComboBox*>(c)->SetItemIndex(int(value));
        break;
      case TfPrincipale::TGenreOption::Case:
        host_.Application().RunHandler([&] { static_cast<TCheckBox*>(c)->SetIsChecked(value != 0); });
        break;
      }
    }
    DrawIfAsked();
  }

  // Calls the form's handler directly, with no pointer position involved, passing a component of
  // the form as the sender. It runs inside the application's RunHandler.
  void Call(const std::string& name) {
    TfPrincipale& f = *form_;
    host_.Application().RunHandler([&] {
      if (name == "actJouerExecute") f.actJouerExecute(f.btnPlay);
      if (name == "actOptionsExecute") f.actOptionsExecute(f.btnOptions);
      if (name == "btnOkClick") f.btnOkClick(f.btnOk);
      if (name == "affichage3DClick") f.affichage3DClick(f.affichage3D);
      if (name == "bordDroitClick") f.bordDroitClick(f.base);
    });
    DrawIfAsked();
  }

  // Active throws when the sensor service has failed. A dump must still come out whole, so that
  // case reads as false, as does a form without a motion sensor.
  bool SensorActive() {
    try {
      return form_->MotionSensor && form_->MotionSensor->Active();
    } catch (const std::exception&) {
      return false;
    }
  }

  std::string Dump() {
    TfPrincipale& f = *form_;
    const TObject3D* cpu = f.CPUPaddle();
    const TPoint3 puck = f.dmyPalet->Position.Point(), dir = f.dmyPalet->Position.DefaultValue();
    const TPoint3 player = f.raquetteJoueur->Position.Point();
    const TPoint3 cpuPos = cpu ? cpu->Position.Point() : TPoint3{};
    const TQuaternion q = f.dmyPrincipal->Quaternion();
    const int samples[] = {0, 2, 4};
    std::ostringstream o;
    o << "{\"ticks\":" << ticks_ << ",\"time\":" << Num(double(host_.Milliseconds()) / 1000.0)
      << ",\"jeu\":" << f.jeu << ",\"scoreJoueur\":" << f.scoreJoueur << ",\"scoreCPU\":" << f.scoreCPU
      << ",\"vitesse\":" << Num(f.vitesse) << ",\"palet\":{\"x\":" << Num(puck.X) << ",\"y\":" << Num(puck.Y)
      << ",\"z\":" << Num(puck.Z) << ",\"dx\":" << Num(dir.X) << ",\"dy\":" << Num(dir.Y)
      << ",\"dz\":" << Num(dir.Z) << ",\"opacity\":" << Num(f.dmyPalet->Opacity())
      << ",\"groupVisible\":" << Bool(f.dmyPalet->Visible()) << ",\"visible\":" << Bool(f.palet->Visible())
      << "}"
      << ",\"raquetteJoueur\":{\"x\":" << Num(player.X) << ",\"y\":" << Num(player.Y)
      << ",\"z\":" << Num(player.Z) << "},\"raquetteCPU\":{\"x\":" << Num(cpuPos.X)
      << ",\"y\":" << Num(cpuPos.Y) << ",\"z\":" << Num(cpuPos.Z)
      << "},\"table\":{\"angleZ\":" << Num(f.dmyPrincipal->RotationAngle.Z()) << ",\"q\":[" << Num(q.X) << ","
      << Num(q.Y) << "," << Num(q.Z) << "," << Num(q.W) << "]}"
      << ",\"txtGagne\":{\"visible\":" << Bool(f.txtGagne->Visible())
      << ",\"text\":" << Str(f.txtGagne->Text()) << ",\"angleX\":" << Num(f.txtGagne->RotationAngle.X())
      << "}"
      << ",\"lblScoreJoueur\":" << Str(f.lblScoreJoueur->Text())
      << ",\"lblScoreCPU\":" << Str(f.lblScoreCPU->Text())
      << ",\"layOptions\":{\"visible\":" << Bool(f.layOptions->Visible())
      << ",\"x\":" << Num(f.layOptions->X()) << ",\"y\":" << Num(f.layOptions->Y()) << "}"
      << ",\"loop\":{\"running\":" << Bool(f.aniBouclePrincipale->Running())
      << ",\"paused\":" << Bool(f.aniBouclePrincipale->Pause) << "}"
      << ",\"multisample\":" << samples[int(f.affichage3D->Multisample())] << ",\"options\":{"
      << OptionsDump(f) << ",\"tbGyroSensibiliteEnabled\":" << Bool(f.tbGyroSensibilite->Enabled()) << "}"
      << ",\"sensorActive\":" << Bool(SensorActive()) << ",\"errors\":[";
    const auto& errors = host_.Errors();
    for (std::size_t i = 0; i < errors.size(); ++i)
      o << (i ? "," : "") << Str(errors[i]);
    o << "]" << sound_.TakeDumpFields() << ",\"pause\":[";
    // What holds the match, by reason.
    const std::pair<unsigned, const char*> reasons[] = {{TfPrincipale::PauseJoueur, "joueur"},
                                                        {TfPrincipale::PauseOptions, "options"},
                                                        {TfPrincipale::PauseFenetre, "fenetre"}};
    bool first = true;
    for (const auto& [bit, name] : reasons)
      if (f.Pauses() & bit) {
        o << (first ? "\"" : ",\"") << name << "\"";
        first = false;
      }
    o << "]}";
    return o.str();
  }

  double scale_ = 1;
  THeadlessHost host_;
  TReplaySound sound_{host_.Application().Sound, [this] { return host_.Milliseconds(); }};
  std::unique_ptr<TOffscreenWindow> window_; // with --gl
  long long carry_ = 0;                      // part of a wait shorter than one timer period
  bool live_ = false;                        // from a `live` line on: a run recorded in the window
  std::vector<TfPrincipale::TDebutPartie::TAnimationEnCours> running_; // for the next match line
  struct TRunUp {
    double Step = 0;
    int X = 0, Y = 0;
  } runUp_; // the keys' run-up, for the next match line
  struct TPanel {
    bool Given = false, Shown = false;
    float X = 0, Y = 0;
  } panel_; // the options panel, for the next match line
  long long ticks_ = 0;
  THeldInputs held_ = 0;
  float pointerX_ = 0, pointerY_ = 0; // where the last pointer command left the pointer
  std::unique_ptr<TfPrincipale> form_;
};

} // namespace

int main(int argc, char** argv) {
  SetProgramName(RondeloName); // what the game's window says on stderr, it says here too
  TOptions options;
  if (!ParseOptions(argc, argv, options)) {
    Usage();
    return 2;
  }
  std::vector<TCommand> commands;
  std::string error;
  if (!ParseScript(std::cin, options.Gl, !options.Audio.empty(), commands, error) ||
      !FramesFit(options, commands, error)) {
    std::cerr << "rondelo-replay: " << error << std::endl;
    return 2;
  }
  std::unique_ptr<TReplay> made;
  try {
    made = std::make_unique<TReplay>(options);
  } catch (const std::exception& e) {
    std::cerr << "rondelo-replay: " << e.what() << std::endl;
    return 1;
  }
  TReplay& replay = *made;
  for (const TCommand& c : commands) {
    if (!replay.Run(c, error)) {
      std::cerr << "rondelo-replay: " << error << std::endl;
      return 1;
    }
    if (replay.Closed()) break;
  }
  if (!options.Audio.empty()) try {
      replay.WriteWav(options.Audio);
    } catch (const std::exception& e) {
      std::cerr << "rondelo-replay: " << e.what() << std::endl;
      return 1;
    }
  return 0;
}

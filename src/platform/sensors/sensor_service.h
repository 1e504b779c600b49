// The platform's sensor service: an ordered list of backends (IIO accelerometers, then gamepads), each
// listing its own sensors, started once and never stopped, and the one notification the game relies on:
// that a sensor has gone. Headless; backends that need SDL live in platform/app.
#pragma once

#include "platform/sensors/sensor.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TSensorService;

// One source of sensors. A backend lists nothing before Start(); after it, Sensors() gives the sensors
// still present in a stable order. When it learns that one of them has gone (an event, a vanished device
// folder) it marks it Removed and calls ReportRemoved() once, on the UI thread.
class TSensorBackend {
public:
  virtual ~TSensorBackend() = default;

  // Opens the backend and lists its sensors. May throw TPlatformError; it is then called again at the
  // next start of the service, so it must leave nothing half-open behind.
  virtual void Start() = 0;
  // Sensors still present, in listing order; removed ones are left out.
  virtual std::vector<TSensorDevice*> Sensors() const = 0;
  // Called from the UI event loop: a backend without events of its own looks here for removed sensors.
  virtual void Poll() {}
  // Called when a sensor is about to be attached on a started service: a backend that only learns of
  // its devices by looking lists the ones that have appeared (or come back) since. May throw
  // TPlatformError.
  virtual void Rescan() {}

protected:
  // Tells the service's listeners that `sensor` has gone. The sensor must stay alive afterwards.
  void ReportRemoved(TSensorDevice& sensor);

private:
  friend class TSensorService;
  TSensorService* manager_ = nullptr;
};

class TSensorService {
public:
  using TRemovalHandler = std::function<void(TSensorDevice& sensor)>;

  TSensorService() = default;
  TSensorService(const TSensorService&) = delete;
  TSensorService& operator=(const TSensorService&) = delete;
  ~TSensorService();

  // Backends are added before Start(); the listing follows the order in which they were added.
  // Throws std::logic_error once the service is started.
  void AddBackend(std::unique_ptr<TSensorBackend> backend);

  bool Started() const { return started_; }
  // Starts every backend in order; does nothing once started. When a backend throws (TPlatformError),
  // the service is not started and the error propagates; the next call starts only the backends that
  // have not started yet.
  void Start();
  // On a started service, has every started backend look for sensors that appeared since its last
  // look; nothing otherwise. Errors propagate (TPlatformError).
  void Rescan();
  // Sensors of the category, backend by backend, each in its own order; none before Start().
  std::vector<TSensorDevice*> Sensors(TSensorCategory category) const;
  // The UI event loop calls this once per pass so that backends without events notice removals.
  void Poll();

  // Removal notifications, delivered on the UI thread: from the event loop (a gamepad unplugged, Poll),
  // or from inside a sensor call that found its device gone. Returns a ticket for RemoveRemovalHandler.
  int AddRemovalHandler(TRemovalHandler handler);
  void RemoveRemovalHandler(int ticket);

private:
  friend class TSensorBackend;
  void DeliverRemoval(TSensorDevice& sensor);

  struct TSlot {
    std::unique_ptr<TSensorBackend> Backend;
    bool Started = false;
  };
  std::vector<TSlot> backends_;
  std::vector<std::pair<int, TRemovalHandler>> handlers_;
  int nextTicket_ = 1;
  bool started_ = false;
};

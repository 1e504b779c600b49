// The sensor service: backend order, the once-only start and the removal notifications.
// Knows no backend in particular.
#include "platform/sensors/sensor_service.h"

#include <algorithm>
#include <stdexcept>

void TSensorBackend::ReportRemoved(TSensorDevice& sensor) {
  if (manager_) manager_->DeliverRemoval(sensor);
}

TSensorService::~TSensorService() {
  // Backends may report while they close; nobody is listening any more.
  handlers_.clear();
  for (TSlot& slot : backends_)
    slot.Backend->manager_ = nullptr;
}

void TSensorService::AddBackend(std::unique_ptr<TSensorBackend> backend) {
  if (started_) throw std::logic_error("sensor backend added after the service started");
  backend->manager_ = this;
  backends_.push_back({std::move(backend), false});
}

void TSensorService::Start() {
  if (started_) return;
  for (TSlot& slot : backends_) {
    if (slot.Started) continue;
    slot.Backend->Start();
    slot.Started = true;
  }
  started_ = true;
}

void TSensorService::Rescan() {
  if (!started_) return;
  for (TSlot& slot : backends_)
    slot.Backend->Rescan();
}

std::vector<TSensorDevice*> TSensorService::Sensors(TSensorCategory category) const {
  std::vector<TSensorDevice*> result;
  if (!started_) return result;
  switch (category) {
  case TSensorCategory::Motion:
    for (const TSlot& slot : backends_) {
      std::vector<TSensorDevice*> own = slot.Backend->Sensors();
      result.insert(result.end(), own.begin(), own.end());
    }
    break;
  }
  return result;
}

void TSensorService::Poll() {
  if (!started_) return;
  for (TSlot& slot : backends_)
    slot.Backend->Poll();
}

int TSensorService::AddRemovalHandler(TRemovalHandler handler) {
  int ticket = nextTicket_++;
  handlers_.emplace_back(ticket, std::move(handler));
  return ticket;
}

void TSensorService::RemoveRemovalHandler(int ticket) {
  std::erase_if(handlers_, [ticket](const auto& entry) { return entry.first == ticket; });
}

void TSensorService::DeliverRemoval(TSensorDevice& sensor) {
  // A handler may add or remove handlers (a component destroyed in reaction): walk by ticket and skip
  // the ones that have left in the meantime.
  std::vector<int> tickets;
  for (const auto& entry : handlers_)
    tickets.push_back(entry.first);
  for (int ticket : tickets) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [ticket](const auto& entry) { return entry.first == ticket; });
    if (it == handlers_.end()) continue;
    TRemovalHandler handler = it->second; // the call may erase the entry it came from
    handler(sensor);
  }
}

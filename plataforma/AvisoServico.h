#pragma once
// Notifications to the service manager that started the program: readiness,
// a status line, the stop and the watchdog's keep-alive, as assignments such
// as "READY=1\nSTATUS=...". Outside a service that asked for them (no
// NOTIFY_SOCKET) they do nothing.
#include <chrono>
#include <optional>
#include <string>

// A notification that cannot be delivered is dropped: the manager notices a
// missing keep-alive by itself, and nothing else depends on being heard.
void AvisarServico(const std::string& atribuicoes);

// How often the manager expects "WATCHDOG=1" at the latest, when it expects it.
std::optional<std::chrono::microseconds> PrazoVigilancia();

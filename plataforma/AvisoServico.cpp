/*
 * Wraps libsystemd: sd_notify's 0 keeps NOTIFY_SOCKET for later notifications; sd_watchdog_enabled
 * returns 0 without a watchdog and a negative value on error, both read as no deadline.
 */
#include "plataforma/AvisoServico.h"

#include <cstdint>

#include <systemd/sd-daemon.h>

void AvisarServico(const std::string& atribuicoes)
{
    static_cast<void>(sd_notify(0, atribuicoes.c_str()));
}

std::optional<std::chrono::microseconds> PrazoVigilancia()
{
    std::uint64_t microssegundos = 0;
    if (sd_watchdog_enabled(0, &microssegundos) <= 0)
        return std::nullopt;
    return std::chrono::microseconds(static_cast<std::chrono::microseconds::rep>(microssegundos));
}

#pragma once
// Running processes: terminate by executable file name, start another
// program detached, end the own process, the program's own file name.
#include <string>
#include <vector>

// With the program's own executable file name (case-insensitive), ends the
// own process at once with exit code 0 and touches no other process of that
// name. Any other name: kills the first process, in ascending id order, whose
// executable file name (from /proc/PID/exe) equals it case-insensitively,
// that runs as this process's user and whose executable lies under
// pastaInstalacao; other installations' and users' programs are never
// reached, and an empty folder reaches none. Reports nothing.
void FinalizarProcesso(const std::string& nomeExecutavel, const std::string& pastaInstalacao);

// The installation a program file belongs to: the folder above its own
// (".../Instalacao/Bin/programa" gives ".../Instalacao/"), empty when the
// file has no such folder.
std::string PastaInstalacao(const std::string& programa);

// Starts the program with these arguments, detached, without waiting.
// Returns false when it could not be started.
bool IniciarProgramaDesacoplado(const std::string& programa, const std::vector<std::string>& argumentos);

// Ends the own process at once, running nothing further.
[[noreturn]] void EncerrarProcessoImediatamente(int codigo);

// Full file name of the running executable.
std::string NomeCompletoPrograma();
// The own process's id, and whether a process of this id is alive (one of
// another user's counts, though it cannot be signalled).
long long IdProprioProcesso();
bool ProcessoVivo(long long pid);

#pragma once
// The names the suite registers for its people (cad_pessoa), so that a
// report names a seller as the finance staff know him: "7 – ANA SOUZA".
#include <cstdint>
#include <map>
#include <set>
#include <string>

class SessaoBanco;

using NomesPessoas = std::map<std::int64_t, std::string>;

// The registered names of these people; one without a register has none.
NomesPessoas LerNomesPessoas(SessaoBanco& sessao, const std::set<std::int64_t>& ids);

// "7 – ANA SOUZA", or "7 (sem cadastro)" when the person has no name.
std::string NomeVendedor(const NomesPessoas& nomes, std::int64_t id);

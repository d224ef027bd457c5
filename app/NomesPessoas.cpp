/*
 * Looks up the registered search names of a set of people, querying in chunks so that no id list
 * exceeds what the engine takes. NomeVendedor then formats a seller from that map.
 */
#include "app/NomesPessoas.h"

#include <cstddef>
#include <vector>

#include "comum/Literais.h"
#include "comum/Texto.h"
#include "db/SessaoBanco.h"

namespace {

// The engine takes at most 1,500 values in one list.
constexpr std::size_t kIdsPorConsulta = 1'000;

}  // namespace

NomesPessoas LerNomesPessoas(SessaoBanco& sessao, const std::set<std::int64_t>& ids)
{
    NomesPessoas nomes;
    // Copying from the set gives sorted, unique ids that can be sliced by position.
    const std::vector<std::int64_t> todos(ids.begin(), ids.end());
    Consulta pessoas("qryNomesPessoas", sessao.Banco());
    // For example, 2,500 ids make three queries of 1,000, 1,000 and 500. An empty set makes no
    // query and returns an empty map.
    for (std::size_t inicio = 0; inicio < todos.size(); inicio += kIdsPorConsulta) {
        std::string lista;
        for (std::size_t i = inicio; i < todos.size() && i < inicio + kIdsPorConsulta; ++i)
            AcrescentarItem(lista, ",", LiteralInteiro(todos[i]));
        sessao.AbrirConsulta(pessoas,
                             " select id_pessoa, nm_pesquisa from cad_pessoa where id_pessoa in (" + lista + ")");
        for (; !pessoas.Fim(); pessoas.Proximo())
            nomes[pessoas.Campo("id_pessoa").Inteiro()] = Aparado(pessoas.Campo("nm_pesquisa").Texto());
    }
    return nomes;
}

std::string NomeVendedor(const NomesPessoas& nomes, std::int64_t id)
{
    const auto nome = nomes.find(id);
    // A blank registered name is treated like a missing register.
    if (nome == nomes.end() || nome->second.empty())
        return std::to_string(id) + " (sem cadastro)";
    return std::to_string(id) + " – " + nome->second;
}

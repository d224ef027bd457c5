/*
 * Counts each kind of pending source by running the phases' own selections as counts, one after
 * another on a single standalone read.
 */
#include "commission/Pendencias.h"

#include <string>

#include "commission/SelecoesPendentes.h"
#include "db/LeituraAvulsa.h"

namespace {

// The phase's selection with its column list replaced by the count.
long long Contar(LeituraAvulsa& leitura, const std::string& selecao)
{
    // Everything from the first " from " onward is kept. A selection without that word makes find
    // return npos, and substr then throws std::out_of_range.
    const std::string sql = " select count(*) as qtde" + selecao.substr(selecao.find(" from "));
    return leitura.Abrir(sql).Campo("qtde").Inteiro();
}

}  // namespace

Pendencias ContarPendencias(BancoDados& banco)
{
    LeituraAvulsa leitura(banco);
    return {Contar(leitura, kNotasPendentesFase5), Contar(leitura, kDuplicatasPendentesFase6),
            Contar(leitura, kAcertosPendentesFase7), Contar(leitura, kComissoesBloqueadasFase3),
            Contar(leitura, kNotasMarcadasFase9)};
}

/*
 * Takes, gives up and lists claims. Tomar locks every parameter row in the claim's own
 * transaction, then names the installation in a context variable there, and Liberar's rollback
 * drops both. ReivindicacoesAtivas reads such variables of other connections from the monitoring
 * tables.
 */
#include "db/ReivindicacaoBanco.h"

#include <algorithm>
#include <utility>

#include "comum/Literais.h"
#include "db/LeituraAvulsa.h"
#include "db/firebird/ErroBanco.h"

namespace {

// Set in the USER_TRANSACTION namespace, so it lasts only as long as the claim's transaction.
const char* const kVariavel = "TELMORA_REIVINDICACAO";
constexpr std::size_t kTamanhoValor = 255;  // the longest value a context variable holds

// Cut at a character's start, so the text stays whole UTF-8.
std::string Cortado(const std::string& texto)
{
    std::size_t tamanho = std::min(texto.size(), kTamanhoValor);
    // Example: with a 300-byte name whose byte 255 is the second byte of a two-byte character,
    // tamanho backs up to 254, so that character is dropped whole.
    while (tamanho > 0 && tamanho < texto.size() && (static_cast<unsigned char>(texto[tamanho]) & 0xC0U) == 0x80U)
        --tamanho;
    return texto.substr(0, tamanho);
}

}  // namespace

ReivindicacaoBanco::ReivindicacaoBanco(BancoDados& banco, std::string instalacao) : instalacao_(std::move(instalacao))
{
    transacao_.DefinirBanco(&banco);
    transacao_.Parametros = {"read_committed", "rec_version", "nowait"};
    parametros_.DefinirBanco(&banco);
    parametros_.DefinirTransacao(&transacao_);
}

ReivindicacaoBanco::~ReivindicacaoBanco()
{
    Liberar();
}

// The rows are locked as they are fetched: all of them are.
bool ReivindicacaoBanco::Tomar()
{
    try {
        parametros_.Abrir(" select id_parametro from tab_parametro with lock");
        parametros_.Ultimo();
    } catch (const ErroBanco& erro) {
        // Only an Ocupado error means another holder; rolling back first drops any rows this
        // attempt had already locked.
        if (erro.Tipo() != TipoErroBanco::Ocupado)
            throw;
        Liberar();
        return false;
    }
    // The name goes in as a literal, cut to the 255 bytes the variable holds.
    parametros_.Abrir(std::string(" select rdb$set_context('USER_TRANSACTION', '") + kVariavel + "', " +
                      LiteralTexto(Cortado(instalacao_)) + ") from rdb$database");
    return true;
}

// Only locks were taken: rolling back gives them up and changes nothing.
void ReivindicacaoBanco::Liberar() noexcept
{
    parametros_.Fechar();
    transacao_.Desfazer();
}

std::vector<ReivindicacaoVista> ReivindicacoesAtivas(BancoDados& banco)
{
    LeituraAvulsa leitura(banco);
    // current_connection leaves out this connection's own claim, so a holder never lists itself.
    Consulta& consulta = leitura.Abrir(
        std::string(" select v.mon$variable_value as instalacao, a.mon$remote_process as processo,"
                    " a.mon$remote_pid as pid, a.mon$remote_address as endereco from mon$context_variables v"
                    " inner join mon$transactions t on (t.mon$transaction_id = v.mon$transaction_id)"
                    " inner join mon$attachments a on (a.mon$attachment_id = t.mon$attachment_id)"
                    " where v.mon$variable_name = '") +
        kVariavel + "' and a.mon$attachment_id <> current_connection");
    std::vector<ReivindicacaoVista> vistas;
    for (consulta.Primeiro(); !consulta.Fim(); consulta.Proximo())
        vistas.push_back({consulta.Campo("instalacao").Texto(), consulta.Campo("processo").Texto(),
                          consulta.Campo("pid").Inteiro(), consulta.Campo("endereco").Texto()});
    return vistas;
}

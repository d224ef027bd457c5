// An explanation of one source: asked on the command line (the program then
// ends, as after a manual run) or for an invoice number typed in the window.
#include <optional>
#include <string>
#include <vector>

#include "app/TextoExplicacao.h"
#include "app/UnPrincipal.h"
#include "comum/Apresentacao.h"
#include "db/ReivindicacaoBanco.h"
#include "db/SessaoBanco.h"

namespace {

std::string TextoNaoEncontrada(const PedidoExplicacao& pedido)
{
    switch (pedido.tipo) {
    case PedidoExplicacao::Tipo::Nota:
        return "Nenhuma NF de número " + pedido.numero + " foi encontrada.";
    case PedidoExplicacao::Tipo::Duplicata:
        return "Nenhuma duplicata de identificador " + pedido.numero + " foi encontrada.";
    case PedidoExplicacao::Tipo::Acerto:
        return "Nenhum acerto de identificador " + pedido.numero + " foi encontrado.";
    }
    return "";
}

// The phases of an explanation write, and take identifiers and locks, in a
// transaction that is rolled back: they run on a connection of their own,
// which leaves the monitor's as its next run expects it, and under the
// database's claim, so that no run ever meets what they hold. Nothing when a
// run holds the claim; the connection is gone before anything is shown.
std::optional<std::vector<Explicacao>> ExplicarSobReivindicacao(const std::string& local, const std::string& programa,
                                                                const Relogio& relogio, const PedidoExplicacao& pedido)
{
    SessaoBanco sessao;
    sessao.Preparar(local);
    ReivindicacaoBanco reivindicacao(*sessao.IBD_BancoDados, programa);
    if (!reivindicacao.Tomar())
        return std::nullopt;
    return Explicar(sessao, relogio, pedido);
}

}  // namespace

// A failure is told and ends the program with the code of a failed run; a
// run under way on the database, with the code of a busy database; a source
// that does not exist is no failure of the program, and has a code of its own.
void TfrmPrincipal::ExplicarFonte()
{
    int codigo = kSaidaRodadaFalhou;
    try {
        codigo = MostrarExplicacao(LerPedidoExplicacao(argumentos_));
    } catch (const std::exception& erro) {
        Mensagem(erro.what(), kTituloAviso, Icone::Erro);
    }
    if (codigo == 0)
        EncerrarManual();
    else
        EncerrarComFalha(codigo);
}

void TfrmPrincipal::ExplicarNotaClick(const std::string& numero)
{
    if (rodadaEmAndamento_) {
        Mensagem("Aguarde o fim da atualização das comissões para pedir uma explicação.", kTituloAviso, Icone::Aviso);
        return;
    }
    ExecutarTratado([&] { MostrarExplicacao({PedidoExplicacao::Tipo::Nota, numero}); });
}

int TfrmPrincipal::MostrarExplicacao(const PedidoExplicacao& pedido)
{
    const auto explicacoes = ExplicarSobReivindicacao(LerCaminhoBanco(), servicos_.programa, RelogioAtual(), pedido);
    if (!explicacoes) {
        Mensagem("Outro monitor está processando as comissões deste banco de dados; a explicação não foi feita.",
                 kTituloAviso, Icone::Aviso);
        return kSaidaBancoOcupado;
    }
    if (explicacoes->empty()) {
        Mensagem(TextoNaoEncontrada(pedido), kTituloAviso, Icone::Aviso);
        return kSaidaFonteNaoEncontrada;
    }
    Tela().MostrarRelatorio("Explicação: " + explicacoes->front().fonte,
                            ExplicacaoEmJson ? JsonExplicacoes(*explicacoes) : TextoExplicacoes(*explicacoes));
    return 0;
}

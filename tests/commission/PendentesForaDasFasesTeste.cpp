// Pending invoices and receivables that no phase's selection takes stay
// pending run after run: every run names each of them once, with its
// reason, in the log and in the end-of-run warning, and its end counts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commission/CenarioNota.h"
#include "tests/fixtures/Modelo.h"

namespace {

// Every invoice in the scenario gets this same slot, so the pending invoices differ only in the
// fields each insert sets.
const SlotTeste kSlot{"7", "5", "'S'", "100"};

// Returns, in log order, each line of the log that contains evento, cut to start one character
// past where evento begins. Because each searched event starts with a space, the kept text begins
// with the event name: a line "... warning separada fonte=..." gives "warning separada fonte=...".
// Only the first match on a line counts.
std::vector<std::string> EventosDoLog(const ModeloTeste& m, const std::string& evento)
{
    std::vector<std::string> linhas;
    for (const std::string& linha : m.tela.registros)
        if (const auto posicao = linha.find(evento); posicao != std::string::npos)
            linhas.push_back(linha.substr(posicao + 1));
    return linhas;
}

}  // namespace

TEST(PendentesForaDasFases, CadaRodadaNomeiaUmaVezAsQueNenhumaFaseToma)
{
    ModeloTeste m;
    InserirCadastros(m.banco);
    InserirNatureza(m.banco, 1, "0");
    // Every value zero: the total, the products, the item and the receivable.
    InserirNota(m.banco, {.id = 1, .total = "0", .produtos = "0", .slots = {kSlot}});
    InserirItem(m.banco, {.id = 1, .nota = 1});
    // Receivable 1 belongs to invoice 1, so invoice 1 is named once as an invoice and once as a
    // receivable, each with its own reason.
    InserirDuplicata(m.banco, {.id = 1, .nota = "1", .valor = "0"});
    InserirNota(m.banco, {.id = 2, .total = "null", .produtos = "null", .slots = {kSlot}});
    // A receivable without a value, of an invoice already done.
    InserirNota(m.banco, {.id = 3, .calcular = "'N'", .slots = {kSlot}});
    InserirDuplicata(m.banco, {.id = 2, .nota = "3", .documento = "'NF3/1'", .valor = "null"});
    InserirNota(m.banco, {.id = 4, .situacao = "1", .slots = {kSlot}});
    InserirDuplicata(m.banco, {.id = 3, .nota = "4", .documento = "'NF4/1'"});
    InserirNota(m.banco, {.id = 5, .natureza = "99", .slots = {kSlot}});
    // This invoice fails two tests. It still gets a single entry, with both reasons joined by "; "
    // and the negative total written with a decimal comma (-5,00).
    InserirNota(m.banco, {.id = 6, .total = "-5.00", .situacao = "6", .slots = {kSlot}});
    // Receivables 4 and 5 show the two ways a receivable can miss its invoice: no invoice at all,
    // and a number (77) that matches no invoice.
    InserirDuplicata(m.banco, {.id = 4, .nota = "null", .documento = "'AV/1'"});
    InserirDuplicata(m.banco, {.id = 5, .nota = "77", .documento = "'NF77/1'"});
    // Taken by its phases, so never named.
    InserirNota(m.banco, {.id = 7, .slots = {kSlot}});
    InserirDuplicata(m.banco, {.id = 6, .nota = "7", .documento = "'NF7/1'"});
    m.modelo.edtHoraAtualizacao.Text = "7";

    // The expected order is all invoices by id, then all receivables by id. The two sources taken
    // by their phases (invoice 7 and receivable 6) are absent.
    const std::vector<std::string> esperadas = {
        R"(warning separada fonte="NF NF1" motivo="valor total da NF zero")",
        R"(warning separada fonte="NF NF2" motivo="valor total da NF em branco")",
        R"(warning separada fonte="NF NF4" motivo="NF na situação 1, que não entra no cálculo")",
        R"(warning separada fonte="NF NF5" motivo="natureza de operação não encontrada")",
        (R"(warning separada fonte="NF NF6" motivo="valor total da NF negativo (-5,00); NF na situação 6, que não )"
         R"(entra no cálculo")"),
        R"(warning separada fonte="Duplicata NF1/1" motivo="valor da duplicata zero")",
        R"(warning separada fonte="Duplicata NF3/1" motivo="valor da duplicata em branco")",
        R"(warning separada fonte="Duplicata NF4/1" motivo="NF NF4 na situação 1, que não entra no cálculo")",
        R"(warning separada fonte="Duplicata AV/1" motivo="duplicata sem NF")",
        R"(warning separada fonte="Duplicata NF77/1" motivo="NF da duplicata não encontrada")",
    };
    // The second run repeats every check, so a pending source is named again in each run rather
    // than only the first time.
    for (int rodada = 1; rodada <= 2; ++rodada) {
        SCOPED_TRACE(rodada);
        // Cleared so each run's checks see only that run's log lines and messages.
        m.tela.registros.clear();
        m.tela.mensagens.clear();

        m.modelo.BitBtn2Click();

        EXPECT_EQ(EventosDoLog(m, " warning separada "), esperadas);
        const std::vector<std::string> fim = EventosDoLog(m, " warning fim ");
        ASSERT_EQ(fim.size(), 1u);
        // Ten sources are set aside and none are left by a phase, so the run still ends with
        // resultado=ok.
        EXPECT_NE(fim[0].find(" deixadas=0 separadas=10 resultado=ok"), std::string::npos) << fim[0];
        ASSERT_EQ(m.tela.mensagens.size(), 2u);
        const std::string& aviso = m.tela.mensagens[0].texto;
        // rfind with position 0 is a starts-with test: the warning must open with its heading
        // followed by NF NF1, the first expected entry.
        EXPECT_EQ(aviso.rfind("Algumas fontes ficaram fora do cálculo:\n  NF NF1 (valor total da NF zero)\n", 0), 0u)
            << aviso;
        // The warning must end with the last entry (NF77/1), then the count of 10 and the full
        // path of the run's log under the installation's data folder.
        EXPECT_NE(aviso.find("\n  Duplicata NF77/1 (NF da duplicata não encontrada)\nA lista completa, com 10 "
                             "fontes, está no log da rodada: " +
                             m.instalacao.PastaDados() + "/telmoraComissao2.log"),
                  std::string::npos)
            << aviso;
        // The five pending invoices (1, 2, 4, 5, 6) keep the 'S' mark. Invoice 3 was inserted with
        // 'N', and invoice 7 no longer counts once its phases take it.
        EXPECT_EQ(m.banco.Escalar("select count(*) from mov_nf_comercio where st_calc_comissao = 'S'").Inteiro(), 5);
        // Receivables 1 to 5 stay marked; receivable 6, taken by its phases, is not counted.
        EXPECT_EQ(m.banco.Escalar("select count(*) from mov_financeiro where st_calc_comissao = 'S'").Inteiro(), 5);
    }
}

// The simulation's report as the finance staff read it, and its spreadsheet:
// sellers by code and name with a total, unchanged ones marked, no
// abbreviation, and the same state words in both.
#include <gtest/gtest.h>

#include <string>

#include "app/SimulacaoRodada.h"

namespace {

// Whole reais, to keep the expected amounts readable.
Dinheiro Reais(std::int64_t reais)
{
    return Dinheiro::DeInteiro(reais);
}

// Seller 7 gains an invoice row; seller 8's receipt row keeps its value but
// is reversed, and a debit settlement is written against him.
RelatorioSimulacao Relatorio()
{
    RelatorioSimulacao relatorio;
    // {id, antes, depois}: seller 7 goes from 1000 to 2500, and seller 8 stays at 5.
    relatorio.diferenca.vendedores = {{7, Reais(1000), Reais(2500)}, {8, Reais(5), Reais(5)}};
    MudancaLinha incluida;
    incluida.fonte = "NF 4000001";
    incluida.idVendedor = 7;
    incluida.tipoRegistro = "1";
    incluida.comissaoDepois = Reais(1500);
    incluida.baseDepois = Reais(30000);
    MudancaLinha estornada;
    estornada.tipo = MudancaLinha::Tipo::Alterada;
    estornada.fonte = "Duplicata 12/1";
    estornada.idVendedor = 8;
    estornada.tipoRegistro = "2";
    // The amounts stay the same; only the state changes, from its default to "estornada".
    estornada.comissaoAntes = estornada.comissaoDepois = Reais(5);
    estornada.baseAntes = estornada.baseDepois = Reais(100);
    estornada.estadoDepois = "estornada";
    relatorio.diferenca.linhas = {incluida, estornada};
    // Acerto 9, against seller 8, for 5, marked "D". The spreadsheet shows it as -5,00.
    relatorio.diferenca.acertosNovos = {{9, 8, Reais(5), "D", "ESTORNO REF CANHOTO NÃO RECEBIDO NF 12"}};
    relatorio.separadas = {{"NF 13", "documento inconsistente", ""}};
    // Only seller 7 has a name. Seller 8 appears as "(sem cadastro)" in the text and with an empty
    // name in the spreadsheet.
    relatorio.nomes = {{7, "JOÃO DA SILVA"}};
    return relatorio;
}

}  // namespace

TEST(SimulacaoTexto, VendedoresComNomeETotalEMudancasPorExtenso)
{
    // The totals are 1000 + 5 = 1.005,00 and 2500 + 5 = 2.505,00, with a difference of 1.500,00.
    // An unchanged seller shows "sem mudança" instead of 0,00. Register types "1" and "2" are
    // spelled out, an unset earlier state reads "livre", and "estornada" gains its reason.
    EXPECT_EQ(TextoSimulacao(Relatorio()),
              "Simulação da rodada: o banco de dados ficou como estava.\n"
              "\n"
              "Comissão por vendedor\n"
              "  vendedor                    antes        depois     diferença\n"
              "  7 – JOÃO DA SILVA        1.000,00      2.500,00      1.500,00\n"
              "  8 (sem cadastro)             5,00          5,00   sem mudança\n"
              "  total                    1.005,00      2.505,00      1.500,00\n"
              "\n"
              "Linhas de comissão por fonte\n"
              "  NF 4000001, vendedor 7 – JOÃO DA SILVA, comissão no faturamento, incluída: comissão 1.500,00, base "
              "30.000,00, livre\n"
              "  Duplicata 12/1, vendedor 8 (sem cadastro), comissão no recebimento, alterada: comissão 5,00, base "
              "100,00, de livre para estornada por canhoto não recebido\n"
              "\n"
              "Acertos que seriam gravados\n"
              "  débito de 5,00 ao vendedor 8 (sem cadastro), com a descrição \"ESTORNO REF CANHOTO NÃO RECEBIDO NF "
              "12\"\n"
              "\n"
              "Fontes que seriam separadas\n"
              "  NF 13 (documento inconsistente)\n");
}

TEST(SimulacaoTexto, PlanilhaComMarcaDeOrdemTitulosComunsEAsSituacoesDoTexto)
{
    // It opens with the UTF-8 byte order mark and uses semicolons. Amounts have a decimal comma
    // and no thousands point, a debit is negative, absent values leave empty cells, and the state
    // words match the text report.
    EXPECT_EQ(CsvSimulacao(Relatorio()),
              "\xEF\xBB\xBF"
              "Fonte;Vendedor;Nome do vendedor;Comissão;Mudança;Comissão antes;Comissão depois;Base antes;Base "
              "depois;Situação antes;Situação depois;Motivo\n"
              "NF 4000001;7;JOÃO DA SILVA;comissão no faturamento;incluída;;1500,00;;30000,00;;livre;\n"
              "Duplicata 12/1;8;;comissão no recebimento;alterada;5,00;5,00;100,00;100,00;livre;estornada por "
              "canhoto não recebido;\n"
              "Acerto 9;8;;;acerto a débito;;-5,00;;;;;ESTORNO REF CANHOTO NÃO RECEBIDO NF 12\n"
              "NF 13;;;;separada;;;;;;;documento inconsistente\n");
}

// Commissions on invoicing: the consistency check with its log row, frozen
// invoices, the slots' skip rules, the bases by nature and the rounding of
// the commission, on a real database.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "commission/Fases.h"
#include "tests/commission/CenarioNota.h"
#include "tests/fixtures/Fase.h"

namespace {

using Linhas = std::vector<std::string>;

// Reads one column of invoice nota as text; a NULL column comes back as "null", which is what the
// checks on st_calc_comissao compare against.
std::string Coluna(const BancoTeste& banco, const std::string& coluna, int nota)
{
    return Mostrar(
        banco.Escalar("select " + coluna + " from mov_nf_comercio where id_nf_comercio = " + std::to_string(nota)));
}

// Only type "1" rows of one invoice. Each reads as seller, base, percentage and commission, so "13
// 900 2 18" is seller 13 on base 900 at 2 % earning 18.
Linhas TipoUmDaNota(const BancoTeste& banco, int nota)
{
    return Movimentos(banco, "where tp_registro = '1' and id_nf_comercio = " + std::to_string(nota));
}

// Seller 7 at 5 %, credited on invoicing with 'S' and 100 % of it credited; on the usual base of
// 900 it yields the row "7 900 5 45".
const SlotTeste kSlotIntegral{"7", "5", "'S'", "100"};

// Base 900, 5 %, 40 % credited, reduction 2: K1 45, K2 18, less the credited
// 40 % of the reduction: 17.20.
TEST(Fase5, ExemploTrabalhadoReconstroiAsLinhasDaNota)
{
    FaseTeste f;
    InserirCadastros(f.banco);
    InserirNatureza(f.banco, 1, "0");
    // Seller 9 is not credited on invoicing ('N'), so only seller 7 gets a row.
    InserirNota(f.banco, {.id = 1, .slots = {{"7", "5", "'S'", "40"}, {"9", "1", "'N'", "0"}}});
    InserirItem(f.banco, {.id = 1, .nota = 1, .unitario = "1000.00", .total = "1000.00", .reducao = "2.00"});
    // A type "2" row the phase must leave as it is, next to the invoice's old type "1" row 41,
    // which it replaces.
    InserirMovimento(f.banco, 40, "'2'", "1", "5");
    InserirMovimento(f.banco, 41, "'1'", "1");

    const ResultadoFontes resultado = f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    // Row 40 is left out, so what remains is only what the phase wrote: one row means the invoice
    // ends with a single type "1" row.
    const auto linhas = f.banco.Ler("select * from mov_comissao where id_comissao <> 40");
    ASSERT_EQ(linhas.size(), 1u);
    ColunasEsperadas esperado = ColunasDaNotaDoVendedor7();
    // The new row takes identifier 41, the next after the highest left (40) once the old row is
    // gone; 17.20 / 900 gives PO_COMISSAO 1.91.
    esperado.insert({
        {"ID_COMISSAO", "41"},
        {"TP_REGISTRO", "1"},
        {"ID_FINANCEIRO", "null"},
        {"DS_SERIE", "1"},
        {"NO_DOCUMENTO", "NF1"},
        {"VL_OPERACAO", "1000"},
        {"VL_BASE_COMISSAO", "900"},
        {"PO_COMISSAO", "1.91"},
        {"VL_COMISSAO", "17.2"},
        {"DT_CREDITO", "01/03/2013 00:00:00"},
        {"ST_RECEBIMENTO", "S"},
    });
    // Comparing sizes first makes a column missing from the expected map fail, not only a wrong
    // value.
    ASSERT_EQ(linhas[0].size(), esperado.size());
    ConferirColunas(linhas[0], esperado);

    EXPECT_EQ(Movimentos(f.banco, "where id_comissao = 40"), Linhas{"99 null null 1"});
    EXPECT_EQ(Coluna(f.banco, "st_calc_comissao", 1), "N");
    EXPECT_FALSE(resultado.comissaoJaPaga);
    EXPECT_TRUE(resultado.encontrou);
    // One pending invoice, so the gauge runs to 1 and phase 5 is the only phase reported.
    EXPECT_EQ(f.progresso.fases, std::vector<int>{5});
    EXPECT_EQ(f.progresso.maximoGauge, 1);
    EXPECT_EQ(f.progresso.posicaoGauge, 1);
    // Before the invoice and after its row.
    EXPECT_EQ(f.tela.pendentesProcessados, 2);
}

TEST(Fase5, SemNotaPendenteNadaMuda)
{
    FaseTeste f;
    InserirCadastros(f.banco);
    InserirNatureza(f.banco, 1, "0");
    // Each invoice misses one condition for being pending: flag 'N' or NULL, total 0, state 4 or
    // 6, or a nature with no row (99).
    InserirNota(f.banco, {.id = 1, .calcular = "'N'", .slots = {kSlotIntegral}});
    InserirNota(f.banco, {.id = 2, .calcular = "null", .slots = {kSlotIntegral}});
    InserirNota(f.banco, {.id = 3, .total = "0", .slots = {kSlotIntegral}});
    InserirNota(f.banco, {.id = 4, .situacao = "4", .slots = {kSlotIntegral}});
    InserirNota(f.banco, {.id = 5, .situacao = "6", .slots = {kSlotIntegral}});
    InserirNota(f.banco, {.id = 6, .natureza = "99", .slots = {kSlotIntegral}});
    for (int nota = 1; nota <= 6; ++nota)
        InserirMovimento(f.banco, nota, "'1'", std::to_string(nota));

    const ResultadoFontes resultado = f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    EXPECT_EQ(Identificadores(f.banco, ""), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Invoice 1 starts at 'N' and is skipped here; 2 keeps its NULL flag and 3 to 6 keep "S", so
    // none was touched.
    for (int nota = 2; nota <= 6; ++nota)
        EXPECT_EQ(Coluna(f.banco, "st_calc_comissao", nota), nota == 2 ? "null" : "S") << nota;
    EXPECT_FALSE(resultado.encontrou);
    EXPECT_FALSE(f.progresso.gaugeIniciado);
}

struct CasoConsistencia {
    const char* nome;
    int nota;
    const char* estado;
    int logs;
    Linhas tipoUm;
    const char* motivo;  // why it was set aside; empty when it was not
};

// Inconsistent invoices keep their old rows and are set aside naming the
// totals that differ; a NULL sum on either side passes.
TEST(Fase5, VerificacaoDeConsistenciaRetiraNotaERegistraLog)
{
    // The fixed clock sets the timestamp the log rows are checked against.
    FaseTeste f(DataHora::De(2013, 3, 25, 14, 5, 9));
    InserirCadastros(f.banco);
    InserirNatureza(f.banco, 1, "0");
    // Products of 1000.00 against one item of 999.99: off by one cent, enough to set it aside, and
    // its old row 10 stays.
    InserirNota(f.banco, {.id = 1, .slots = {kSlotIntegral}});
    InserirItem(f.banco, {.id = 1, .nota = 1, .total = "999.99"});
    InserirMovimento(f.banco, 10, "'1'", "1");

    // Items match, but the duplicates add up to 900.00 against a financial total of 1000.00.
    InserirNota(f.banco, {.id = 2, .financeiro = "1000.00", .slots = {kSlotIntegral}});
    InserirItem(f.banco, {.id = 2, .nota = 2, .total = "1000.00"});
    InserirDuplicata(f.banco, {.id = 1, .nota = "2", .valor = "600.00", .calcular = "'N'"});
    InserirDuplicata(f.banco, {.id = 2, .nota = "2", .valor = "300.00", .calcular = "'N'"});

    // Neither items nor duplicates: both sums are NULL, so the invoice passes and gets the usual
    // row.
    InserirNota(f.banco, {.id = 3, .financeiro = "1000.00", .slots = {kSlotIntegral}});

    // A NULL products total passes even though its item does not match it.
    InserirNota(f.banco, {.id = 4, .produtos = "null", .slots = {kSlotIntegral}});
    InserirItem(f.banco, {.id = 3, .nota = 4, .total = "500.00"});
    InserirDuplicata(f.banco, {.id = 3, .nota = "4", .valor = "100.00", .calcular = "'N'"});

    // Same cent difference as invoice 1, with row 11 given extra fields. It is still set aside
    // with its row kept, and the result reports no paid commission.
    InserirNota(f.banco, {.id = 5, .slots = {kSlotIntegral}});
    InserirItem(f.banco, {.id = 4, .nota = 5, .total = "999.99"});
    InserirMovimento(f.banco, 11, "'1'", "5", "null", "7");

    // State 5 with matching sums: items 600 + 400 and duplicates 500 + 500; it keeps state 5.
    InserirNota(f.banco, {.id = 6, .financeiro = "1000.00", .situacao = "5", .slots = {kSlotIntegral}});
    InserirItem(f.banco, {.id = 5, .nota = 6, .total = "600.00"});
    InserirItem(f.banco, {.id = 6, .nota = 6, .total = "400.00"});
    InserirDuplicata(f.banco, {.id = 4, .nota = "6", .valor = "500.00", .calcular = "'N'"});
    InserirDuplicata(f.banco, {.id = 5, .nota = "6", .valor = "500.00", .calcular = "'N'"});

    // Both totals differ: 1000.00 - 400.00 = 600.00 and 200.00 - 250.00 = -50.00, joined with "; "
    // in one reason.
    InserirNota(f.banco, {.id = 7, .financeiro = "200.00", .slots = {kSlotIntegral}});
    InserirItem(f.banco, {.id = 7, .nota = 7, .total = "400.00"});
    InserirDuplicata(f.banco, {.id = 6, .nota = "7", .valor = "250.00", .calcular = "'N'"});

    const ResultadoFontes resultado = f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    // Amounts in the reason use dot thousands and comma decimals; the difference is the invoice
    // total less the sum.
    const char* const kProdutosUmCentavo =
        "documento inconsistente: produtos 1.000,00 e soma dos itens 999,99 (diferença 0,01)";
    const CasoConsistencia casos[] = {
        {"produtos_diferem_dos_itens", 1, "6", 1, {"99 null null 1"}, kProdutosUmCentavo},
        {"financeiro_difere_das_duplicatas",
         2,
         "6",
         1,
         {},
         "documento inconsistente: financeiro 1.000,00 e soma das duplicatas 900,00 (diferença 100,00)"},
        {"sem_itens_nem_duplicatas", 3, "3", 0, {"7 900 5 45"}, ""},
        {"total_de_produtos_nulo", 4, "3", 0, {"7 900 5 45"}, ""},
        {"inconsistente_mesmo_ja_paga", 5, "6", 1, {"99 null null 1"}, kProdutosUmCentavo},
        {"somas_iguais", 6, "5", 0, {"7 900 5 45"}, ""},
        {"os_dois_totais_diferem",
         7,
         "6",
         1,
         {},
         "documento inconsistente: produtos 1.000,00 e soma dos itens 400,00 (diferença 600,00); financeiro 200,00 e"
         " soma das duplicatas 250,00 (diferença -50,00)"},
    };
    // A map drops duplicates, so equal sizes mean no invoice was set aside twice. Reading a
    // missing key yields "", which matches the invoices that were not set aside.
    std::map<std::string, std::string> separadas(f.progresso.separadas.begin(), f.progresso.separadas.end());
    EXPECT_EQ(separadas.size(), f.progresso.separadas.size());
    for (const CasoConsistencia& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(separadas["NF NF" + std::to_string(caso.nota)], caso.motivo);
        // Set-aside invoices move to state 6; the others keep 3 or 5.
        EXPECT_EQ(Coluna(f.banco, "id_st_nf", caso.nota), caso.estado);
        EXPECT_EQ(Coluna(f.banco, "st_calc_comissao", caso.nota), "N");
        // Counts event-18 log rows with the fixed clock's time for this invoice: one per set-aside
        // invoice.
        EXPECT_EQ(f.banco
                      .Escalar("select count(*) from mov_log_controle where id_log_evento = 18 and dh_log_evento ="
                               " '25.03.2013 14:05:09' and id_log_usuario = -1 and ds_log_observacao ="
                               " 'Cálculo de Comissão' and id_log_registro = " +
                               std::to_string(caso.nota))
                      .Inteiro(),
                  caso.logs);
        EXPECT_EQ(TipoUmDaNota(f.banco, caso.nota), caso.tipoUm);
    }
    // Four set-aside invoices (1, 2, 5 and 7) and no other log row.
    EXPECT_EQ(f.banco.Escalar("select count(*) from mov_log_controle").Inteiro(), 4);
    EXPECT_FALSE(resultado.comissaoJaPaga);
}

TEST(Fase5, NotaComComissaoPagaFicaCongelada)
{
    FaseTeste f;
    InserirCadastros(f.banco);
    InserirNatureza(f.banco, 1, "0");
    InserirNota(f.banco, {.id = 1, .slots = {kSlotIntegral}});
    // Row 20 carries extra fields that make the invoice count as paid; it and row 21 must survive
    // untouched.
    InserirMovimento(f.banco, 20, "'1'", "1", "null", "3");
    InserirMovimento(f.banco, 21, "'1'", "1");
    InserirNota(f.banco, {.id = 2, .slots = {kSlotIntegral}});

    const ResultadoFontes resultado = f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    EXPECT_EQ(Identificadores(f.banco, "where id_nf_comercio = 1"), (std::vector<int>{20, 21}));
    // A frozen invoice keeps its flag "S", while invoice 2 is still processed and cleared to "N".
    EXPECT_EQ(Coluna(f.banco, "st_calc_comissao", 1), "S");
    EXPECT_TRUE(resultado.comissaoJaPaga);
    EXPECT_EQ(TipoUmDaNota(f.banco, 2), Linhas{"7 900 5 45"});
    EXPECT_EQ(Coluna(f.banco, "st_calc_comissao", 2), "N");
}

// Every one of these loses its old type "1" row, gets none and is done.
TEST(Fase5, NotaSemVendedorAptoPerdeAsLinhas)
{
    FaseTeste f;
    InserirCadastros(f.banco);
    InserirNatureza(f.banco, 1, "0");
    // Natures 2 and 3 differ from nature 1 only in a third field, 'N' and NULL; invoices using
    // them lose their rows.
    InserirNatureza(f.banco, 2, "0", "'N'");
    InserirNatureza(f.banco, 3, "0", "null");
    // Each invoice lacks an eligible seller in its own way: returned, nature field 'N' or NULL,
    // sellers 0 and NULL, or a slot not credited on invoicing.
    InserirNota(f.banco, {.id = 1, .devolvido = "'S'", .slots = {kSlotIntegral}});
    InserirNota(f.banco, {.id = 2, .natureza = "2", .slots = {kSlotIntegral}});
    InserirNota(f.banco, {.id = 3, .natureza = "3", .slots = {kSlotIntegral}});
    InserirNota(f.banco, {.id = 4, .slots = {{"0", "5", "'S'", "100"}, {"null", "5", "'S'", "100"}}});
    InserirNota(f.banco, {.id = 5, .slots = {{"7", "5", "'N'", "100"}}});
    for (int nota = 1; nota <= 5; ++nota)
        InserirMovimento(f.banco, nota, "'1'", std::to_string(nota));

    f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    EXPECT_EQ(Identificadores(f.banco, ""), std::vector<int>{});
    for (int nota = 1; nota <= 5; ++nota)
        EXPECT_EQ(Coluna(f.banco, "st_calc_comissao", nota), "N") << nota;
}

// Base 900, 5 %: credited on invoicing only with "S", in the credited share.
TEST(Fase5, CreditoNoFaturamentoPorVendedor)
{
    FaseTeste f;
    InserirCadastros(f.banco);
    InserirNatureza(f.banco, 1, "0");
    // Sellers 11 ('N') and 15 (NULL) get no row. 12 takes the full 45 and 13 takes 40 % of it (2 %
    // and 18). 14 gets a row of zeros, since 0 % credited still writes one.
    InserirNota(f.banco, {.id = 1,
                          .slots = {{"11", "5", "'N'", "100"},
                                    {"12", "5", "'S'", "100"},
                                    {"13", "5", "'S'", "40"},
                                    {"14", "5", "'S'", "0"},
                                    {"15", "5", "null", "100"}}});

    f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    EXPECT_EQ(TipoUmDaNota(f.banco, 1), (Linhas{"12 900 5 45", "13 900 2 18", "14 900 0 0"}));
}

// Slots 2 to 5 take the invoice's commission as base with "C"; each row
// takes the next identifier.
TEST(Fase5, CincoVendedoresComBaseNaComissaoDaNota)
{
    FaseTeste f;
    InserirCadastros(f.banco);
    InserirNatureza(f.banco, 1, "0");
    // An unrelated type "3" row 41 with no invoice makes 41 the highest identifier, so the five
    // new rows are 42 to 46.
    InserirMovimento(f.banco, 41, "'3'", "null");
    // Slot 1 earns 1 % of 900 = 9. Slots 2 to 5 take the invoice's commission of 45 as base, not
    // slot 1's 9: 45 × 2 % = 0.90, 3 % = 1.35, and so on.
    InserirNota(f.banco, {.id = 1,
                          .baseOutros = "'C'",
                          .slots = {{"21", "1", "'S'", "100"},
                                    {"22", "2", "'S'", "100"},
                                    {"23", "3", "'S'", "100"},
                                    {"24", "4", "'S'", "100"},
                                    {"25", "5", "'S'", "100"}}});

    f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    EXPECT_EQ(TipoUmDaNota(f.banco, 1),
              (Linhas{"21 900 1 9", "22 45 2 0.9", "23 45 3 1.35", "24 45 4 1.8", "25 45 5 2.25"}));
    EXPECT_EQ(Identificadores(f.banco, "where id_nf_comercio = 1"), (std::vector<int>{42, 43, 44, 45, 46}));
}

// sugerir is the mode of the invoice's nature; baseOutros is the base type of slots 2 to 5.
struct CasoModo {
    const char* nome;
    const char* sugerir;
    const char* baseOutros;
    Linhas linhas;
};

// Invoice base 900, commission 45, result 300; mode 6 items 2 × 120.00 less
// discount 10 plus services 5. Both slots earn 10 %.
TEST(Fase5, BasePelaNaturezaDaNota)
{
    // With mode NULL as 0, slot 8 with "C" takes the invoice commission 45 at 10 % = 4.50. Mode 4
    // with "P" gives both 900. Modes 5 and 6 give every slot the same base, 300 and 240 - 10 + 5 =
    // 235. Modes 7 and -1 write rows with no base and zeros.
    const CasoModo casos[] = {
        {"nulo_conta_como_zero", "null", "'C'", {"7 900 10 90", "8 45 10 4.5"}},
        {"modo_4_base_propria", "4", "'P'", {"7 900 10 90", "8 900 10 90"}},
        {"modo_5_resultado", "5", "'C'", {"7 300 10 30", "8 300 10 30"}},
        {"modo_6_itens", "6", "'C'", {"7 235 10 23.5", "8 235 10 23.5"}},
        {"modo_7_sem_base", "7", "'P'", {"7 null 0 0", "8 null 0 0"}},
        {"modo_negativo_sem_base", "-1", "'P'", {"7 null 0 0", "8 null 0 0"}},
    };
    FaseTeste f;
    InserirCadastros(f.banco);
    int id = 0;
    for (const CasoModo& caso : casos) {
        ++id;
        InserirNatureza(f.banco, id, caso.sugerir);
        InserirNota(f.banco, {.id = id,
                              .produtos = "240.00",
                              .desconto = "10.00",
                              .servico = "5.00",
                              .natureza = std::to_string(id),
                              .baseOutros = caso.baseOutros,
                              .slots = {{"7", "10", "'S'", "100"}, {"8", "10", "'S'", "100"}}});
        InserirItem(f.banco, {.id = id, .nota = id, .quantidade = "2", .unitario = "120.00", .total = "240.00"});
    }

    f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    id = 0;
    for (const CasoModo& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(TipoUmDaNota(f.banco, ++id), caso.linhas);
    }
}

struct CasoReducao {
    const char* nome;
    const char* sugerir;
    const char* quantidade;
    const char* reducaoUnitaria;
    const char* linha;
};

// Base 900, 5 %, all credited: 45 before the reduction.
TEST(Fase5, ReducaoNuncaDeixaComissaoNegativa)
{
    // The reduction is per unit times quantity. 50.00 exceeds 45 and 3 × 15.00 equals it, so both
    // leave 0. 2 × -1.50 adds 3 for 48, which is 5.33 % of 900. Without a base the commission
    // starts at 0 and becomes 3, with percentage 0.
    const CasoReducao casos[] = {
        {"maior_que_a_comissao", "0", "1", "50.00", "7 900 0 0"},
        {"igual_a_comissao", "0", "3", "15.00", "7 900 0 0"},
        {"negativa_aumenta", "0", "2", "-1.50", "7 900 5.33 48"},
        {"negativa_sem_base", "7", "2", "-1.50", "7 null 0 3"},
    };
    FaseTeste f;
    InserirCadastros(f.banco);
    int id = 0;
    for (const CasoReducao& caso : casos) {
        ++id;
        InserirNatureza(f.banco, id, caso.sugerir);
        InserirNota(f.banco, {.id = id, .natureza = std::to_string(id), .slots = {kSlotIntegral}});
        InserirItem(
            f.banco,
            {.id = id, .nota = id, .quantidade = caso.quantidade, .total = "1000.00", .reducao = caso.reducaoUnitaria});
    }

    f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    id = 0;
    for (const CasoReducao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(TipoUmDaNota(f.banco, ++id), Linhas{caso.linha});
    }
}

// 0.50 × 6.25 % = 0.03125 and 0.50 × 18.75 % = 0.09375, exact halves: the
// commission keeps the even fourth decimal, which the percentage shows.
TEST(Fase5, MeioNaQuintaCasaArredondaParaOPar)
{
    FaseTeste f;
    InserirCadastros(f.banco);
    InserirNatureza(f.banco, 1, "0");
    // The commissions become 0.0312 and 0.0938, read back as 0.03 and 0.09, while the percentage
    // comes from them: 0.0312 / 0.50 = 6.24 % and 0.0938 / 0.50 = 18.76 %.
    InserirNota(f.banco, {.id = 1, .base = "0.50", .slots = {{"7", "6.25", "'S'", "100"}}});
    InserirNota(f.banco, {.id = 2, .base = "0.50", .slots = {{"7", "18.75", "'S'", "100"}}});

    f.Rodar(ExecutarFase5, kNenhumaNotaDeixada);

    EXPECT_EQ(TipoUmDaNota(f.banco, 1), Linhas{"7 0.5 6.24 0.03"});
    EXPECT_EQ(TipoUmDaNota(f.banco, 2), Linhas{"7 0.5 18.76 0.09"});
}

}  // namespace

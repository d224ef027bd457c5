// The explanation of one source in the words of the finance staff: what the
// run found, every step with its figures and arithmetic, what it would write
// and why; the same figures for a program in JSON; nothing of it written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ExplicacaoFonte.h"
#include "app/TextoExplicacao.h"
#include "db/Credenciais.h"
#include "db/ReivindicacaoBanco.h"
#include "db/firebird/BancoDados.h"
#include "tests/commission/CenarioNota.h"
#include "tests/fixtures/Modelo.h"

namespace {

// Name, the exact value with eight decimals, and the value kept.
using Figuras = std::vector<std::pair<std::string, std::pair<std::string, std::string>>>;

// The value is rounded to eight decimals by printf: 17,20 ÷ 900 × 100 gives "1.91111111".
std::string Oito(long double valor)
{
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.8Lf", valor);
    return texto;
}

// A factor step has no kept value, so its second string is empty; the expected tables write "" for
// the installment and discount factors.
Figuras FigurasDe(const std::vector<PassoExplicado>& passos)
{
    Figuras figuras;
    for (const PassoExplicado& passo : passos)
        figuras.push_back({passo.nome, {Oito(passo.exato), passo.fator ? "" : passo.valor.Texto()}});
    return figuras;
}

// Explicar runs inside the model's connection with its session and the test's clock; the result
// comes back through the captured vector.
std::vector<Explicacao> ExplicarNoModelo(ModeloTeste& m, PedidoExplicacao::Tipo tipo, const std::string& numero)
{
    std::vector<Explicacao> explicacoes;
    m.Conectado([&] { explicacoes = Explicar(m.modelo.Sessao, m.relogio, {tipo, numero}); });
    return explicacoes;
}

// The four tables an explanation could touch, each value shown through Mostrar; before and after
// are read the same way, so any write shows as a difference.
std::vector<std::string> Tudo(const BancoTeste& banco)
{
    std::vector<std::string> linhas;
    for (const char* tabela : {"mov_comissao", "mov_acerto_comissao", "mov_nf_comercio", "mov_financeiro"})
        for (const auto& linha : banco.Ler(std::string("select * from ") + tabela)) {
            std::string texto = tabela;
            for (const auto& [coluna, valor] : linha)
                texto += "|" + coluna + "=" + Mostrar(valor);
            linhas.push_back(texto);
        }
    return linhas;
}

// Base 900 after a discount of 100, 5 %, 40 % credited, reduction 2: 45,00
// in all, 18,00 credited on invoicing, the credited 40 % of the reduction
// 0,80, 17,20 to write. Seller 9 is paid on receipt only.
void NotaDoExemplo(const BancoTeste& banco)
{
    InserirCadastros(banco);
    banco.Executar("insert into cad_pessoa (id_pessoa, nm_pesquisa) values (7, 'ANA SOUZA')");
    InserirNatureza(banco, 1, "0");
    InserirNota(banco, {.id = 1,
                        .desconto = "100.00",
                        .slots = {{"7", "5", "'S'", "40"}, {"9", "1", "'N'", "0"}},
                        .ajuste = "st_comissao_ad2 = 'S'"});
    // The item's quantity of 1 and reduction of 2,00 per unit make the invoice's reduction 2,00,
    // which the expected text credits at 40 % as 0,80.
    InserirItem(banco,
                {.id = 1, .nota = 1, .unitario = "1000.00", .total = "1000.00", .reducao = "2.00", .percentual = "5"});
}

// Another installation's monitor in the middle of its run on the database:
// it holds the claim.
struct OutroMonitorRodando {
    // A second connection of its own, with the suite's credentials, on the same file; the claim is
    // taken in the body, after the connection parameters are set.
    explicit OutroMonitorRodando(const std::string& local)
    {
        const Credenciais credenciais = CredenciaisConexao();
        banco.NomeBanco = local;
        banco.Parametros = {"user_name=" + credenciais.usuario, "password=" + credenciais.senha};
        // Tomar returns false when the claim is already held, which would make this setup fail the
        // test.
        EXPECT_TRUE(reivindicacao.Tomar());
    }

    // The claim below takes this connection, so it must be declared first: members are built in
    // declaration order.
    BancoDados banco{"outroMonitor"};
    ReivindicacaoBanco reivindicacao{banco, "outroMonitor"};
};

// The claw-back of overdue installments took 60 % of seller 7's advance of
// 20,00 and turned his credit on invoicing off; the debit settlement stands.
void NotaComAdiantamentoTomado(const BancoTeste& banco, const std::string& calcular)
{
    NotaDoExemplo(banco);
    // The argument decides whether the invoice is pending: "'N'" gives the case where the run
    // leaves it, "'S'" the case where it redoes it.
    banco.Executar("update mov_nf_comercio set st_credito_fat = 'N', po_comissao_estornada = 60, st_calc_comissao = " +
                   calcular + " where id_nf_comercio = 1");
    // Seller 7's advance: a type '1' row of 20,00 on the invoice, of which the debit below takes
    // 60 %, so 12,00.
    banco.Executar(
        "insert into mov_comissao (id_comissao, tp_registro, id_nf_comercio, id_vendedor, no_documento,"
        " vl_base_comissao, po_comissao, vl_comissao) values (30, '1', 1, 7, 'NF1', 900, 2.22, 20.00)");
    banco.Executar(
        "insert into mov_acerto_comissao (id_acerto_comissao, dt_pagamento, id_vendedor, vl_acerto, tp_acerto,"
        " st_irrf, ds_acerto, id_empresa, st_calc_comissao, id_comissao_estornada) values (6, '20.03.2013', 7,"
        " 12.00, 'D', 'S', 'Estorno da comissão antecipada da NF NF1', 1, 'N', 1)");
}

struct CasoFonte {
    const char* nome;
    std::function<void(const BancoTeste&)> montar;
    PedidoExplicacao pedido;
    // The test matches each of these as a prefix of some line, in any order, so a case names only
    // the lines that set it apart.
    std::vector<std::string> linhas;  // each begins a line of the text
};

// GoogleTest prints the parameter in failure messages through this, so a failing case shows its
// name and not its bytes.
void PrintTo(const CasoFonte& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

const PedidoExplicacao kNF1{PedidoExplicacao::Tipo::Nota, "NF1"};

// Each case sets the database up, asks for one source and lists lines its text must contain; the
// same checks on columns and JSON figures run for all of them.
const CasoFonte kCasos[] = {
    {"livre",
     NotaDoExemplo,
     kNF1,
     {"NF NF1 está pendente: a próxima rodada apaga as comissões dela e grava as calculadas abaixo.",
      "    7 – ANA SOUZA: 5,00 % de comissão, 40,00 % dela creditados no faturamento",
      "    9 (sem cadastro): 1,00 % de comissão, paga no recebimento das parcelas",
      ("    item 1, produto 1: quantidade 1, total 1.000,00, percentual do item 5,00 %, redução de comissão de 2,00"
       " por unidade"),
      "    base de comissão da NF: soma dos itens, sem o frete incluso no preço, menos o desconto da NF = 900,00",
      "comissão no faturamento do vendedor 7 – ANA SOUZA", "    comissão integral: 900,00 × 5,00 % = 45,00",
      "    comissão creditada no faturamento: 45,00 × 40,00 % = 18,00",
      "    parte da redução no faturamento: 2,00 × 40,00 % = 0,80",
      "    comissão a gravar: 18,00 − 0,80, nunca abaixo de zero = 17,20",
      "    percentual gravado: 17,20 ÷ 900,00 × 100 = 1,91 % (conta exata: 1,91111111 %)",
      "    detalhe técnico: mov_comissao, tp_registro 1, vendedor do slot 1; base: VL_BASE_COMISSAO",
      "Vendedor 9 (sem cadastro): nenhuma linha desta fonte: comissão só no recebimento",
      "    detalhe técnico: ST_CREDITO_FAT não é S",
      "  comissão no faturamento do vendedor 7 – ANA SOUZA: base 900,00, 1,91 %, comissão 17,20, livre",
      "  Difere do que a rodada gravaria."}},
    {"paga",
     [](const BancoTeste& banco) {
         NotaDoExemplo(banco);
         // The expected "No banco agora" line shows this row as seller 99's, 1,00, already paid,
         // so the run leaves the invoice's lines alone.
         InserirMovimento(banco, 20, "'1'", "1", "null", "3");
     },
     kNF1,
     {("A comissão de NF NF1 já foi paga ao vendedor: a rodada deixa as linhas como estão. Abaixo, o que ela"
       " calcularia se a comissão não estivesse paga."),
      "    comissão a gravar: 18,00 − 0,80, nunca abaixo de zero = 17,20",
      "O que a rodada gravaria se a comissão não estivesse paga",
      "  comissão no faturamento do vendedor 7 – ANA SOUZA: base 900,00, 1,91 %, comissão 17,20, livre",
      "No banco agora",
      ("  comissão no faturamento do vendedor 99 (sem cadastro): base 0,00, 0,00 %, comissão 1,00,"
       " livre, já paga")}},
    {"inconsistente",
     [](const BancoTeste& banco) {
         NotaDoExemplo(banco);
         // Each total is 10,00 off: products 1010 against items of 1000, and amount due 1000
         // against one installment of 990.
         banco.Executar("update mov_nf_comercio set vl_produtos = 1010, vl_financeiro = 1000 where id_nf_comercio = 1");
         InserirDuplicata(banco, {.id = 1, .valor = "990.00"});
     },
     kNF1,
     {("A rodada separa NF NF1 como documento inconsistente: os totais da NF não batem com os itens e as parcelas,"
       " e as comissões ficam como estão."),
      "  O valor dos produtos da NF (1.010,00) difere da soma dos itens (1.000,00) em 10,00.",
      "  O valor a receber da NF (1.000,00) difere da soma das parcelas (990,00) em 10,00.",
      "    parcela NF1/1, vencimento 10/04/2013: 990,00, em aberto", "  detalhe técnico: VL_PRODUTOS"}},
    {"deixada",
     [](const BancoTeste& banco) {
         InserirCadastros(banco);
         InserirNatureza(banco, 1, "0");
         // Null base and commission, and an item with only its percentage; the expected text opens
         // "(arithmetic exception", so the run leaves the invoice as it is and writes no line.
         InserirNota(banco, {.id = 1, .base = "null", .comissao = "null", .slots = {{"7", "5", "'S'", "100"}}});
         InserirItem(banco, {.id = 1, .nota = 1, .percentual = "5"});
     },
     kNF1,
     {"A rodada deixa NF NF1 como está (arithmetic exception", "  nenhuma linha de comissão"}},
    {"adiantamento_tomado",
     [](const BancoTeste& banco) { NotaComAdiantamentoTomado(banco, "'N'"); },
     kNF1,
     {"NF NF1 não está pendente: a rodada não refaz as comissões dela, e o banco guarda o cálculo da última vez,"
      " com os dados de então. Abaixo, o que ela calcularia hoje.",
      "  Parcelas vencidas: a rodada tomou de volta 60,00 % do adiantamento de 20,00 do vendedor 7 – ANA SOUZA"
      " (20,00 × 60,00 % = 12,00, acerto a débito); ficam 20,00 × (100 % − 60,00 %) = 8,00, que é o que um"
      " estorno por canhoto não recebido ainda pode tomar.",
      "  acerto 6: débito de 12,00 ao vendedor 7 – ANA SOUZA, com a descrição \"Estorno da comissão antecipada da"
      " NF NF1\""}},
    {"adiantamento_mantido_ao_refazer",
     [](const BancoTeste& banco) { NotaComAdiantamentoTomado(banco, "'S'"); },
     kNF1,
     {"  O adiantamento do vendedor 7 – ANA SOUZA continua na NF ao refazer as comissões: a rodada desligou o"
      " crédito no faturamento dele ao tomar o adiantamento, mas o acerto a débito continua valendo contra ele;"
      " sem a linha, o vendedor perderia o adiantamento duas vezes.",
      "  comissão no faturamento do vendedor 7 – ANA SOUZA: base 900,00, 1,91 %, comissão 17,20, livre"}},
    {"produto_sem_cadastro",
     [](const BancoTeste& banco) {
         NotaDoExemplo(banco);
         // Both totals rise by item 2's 100,00, so they still match the items and the invoice is
         // not set aside as inconsistent.
         banco.Executar("update mov_nf_comercio set vl_produtos = 1100, vl_total_nf = 1100 where id_nf_comercio = 1");
         // Product 77 is not registered, so its 2,5 × 3,10 stays out and the invoice's reduction
         // remains 2,00.
         InserirItem(banco, {.id = 2,
                             .nota = 1,
                             .numero = "2",
                             .produto = "77",
                             .quantidade = "2.5",
                             .unitario = "40.00",
                             .total = "100.00",
                             .reducao = "3.10",
                             .percentual = "5"});
     },
     kNF1,
     {"    item 2, produto 77: quantidade 2,5, total 100,00, percentual do item 5,00 %; o produto não está"
      " cadastrado, e o item fica fora da redução de comissão (3,10 por unidade) e do rateio por item",
      "    redução de comissão da NF: soma de quantidade × redução unitária dos itens de produto cadastrado ="
      " 2,00"}},
    {"estorno_por_canhoto_em_pe",
     [](const BancoTeste& banco) {
         NotaDoExemplo(banco);
         // Seller 7's line is already blocked and reversed, and a matching 17,20 debit stands, so
         // the redone line has to inherit both and the text calls it the same as what the run
         // would write.
         banco.Executar(
             "insert into mov_comissao (id_comissao, tp_registro, id_nf_comercio, id_vendedor, no_documento,"
             " vl_base_comissao, po_comissao, vl_comissao, st_bloqueio_1, st_estorno_1) values"
             " (30, '1', 1, 7, 'NF1', 900, 1.91, 17.20, 'S', 'S')");
         banco.Executar(
             "insert into mov_acerto_comissao (id_acerto_comissao, dt_pagamento, id_vendedor, vl_acerto,"
             " tp_acerto, st_irrf, ds_acerto, id_empresa, st_calc_comissao) values (5, '20.03.2013', 7,"
             " 17.20, 'D', 'N', 'ESTORNO REF CANHOTO NÃO RECEBIDO NF NF1', 1, 'N')");
     },
     kNF1,
     {"  comissão no faturamento do vendedor 7 – ANA SOUZA: base 900,00, 1,91 %, comissão 17,20, estornada por"
      " canhoto não recebido",
      "  O estorno por canhoto não recebido do vendedor 7 – ANA SOUZA continua: a linha refeita herda o bloqueio"
      " e o estorno, e o acerto fica.",
      "  É o mesmo que a rodada gravaria."}},
    {"parcela",
     [](const BancoTeste& banco) {
         InserirCadastros(banco);
         InserirNatureza(banco, 1, "0");
         // Base 1000 at 5 % gives 50; with 40 % credited on invoicing, 30 remains for receipt, and
         // the installment's factor 0,25 makes it 7,50 on a base of 250, so 3,00 %.
         InserirNota(banco, {.id = 1, .base = "1000.00", .calcular = "'N'", .slots = {{"7", "5", "'S'", "40"}}});
         InserirDuplicata(banco, {.id = 1});
     },
     {PedidoExplicacao::Tipo::Duplicata, "1"},
     {"Duplicata NF1/1 está pendente: a próxima rodada apaga as comissões dela e grava as calculadas abaixo.",
      "    comissão do recebimento: 50,00 × (100 % − 40,00 %) = 30,00", "    comissão da parcela: 30,00 × 0,25 = 7,50",
      "    fator da parcela: valor da parcela ÷ valor total da NF",
      "    base da parcela: 1.000,00 × 0,25 × 1,00 = 250,00", "    percentual gravado: 7,50 ÷ 250,00 × 100 = 3,00 %"}},
    {"acerto_a_debito",
     [](const BancoTeste& banco) {
         // A pending debit settlement of 1234,50: its commission is the negated value, -1.234,50.
         banco.Executar(
             "insert into mov_acerto_comissao (id_acerto_comissao, dt_pagamento, id_vendedor, vl_acerto,"
             " tp_acerto, st_irrf, ds_acerto, id_empresa, st_calc_comissao) values (4, '20.03.2013', 7,"
             " 1234.50, 'D', 'N', 'AJUSTE', 1, 'S')");
     },
     {PedidoExplicacao::Tipo::Acerto, "4"},
     {"  acerto a débito, com a descrição \"AJUSTE\"", "    valor do acerto: 1.234,50",
      "    comissão do acerto: − 1.234,50: acerto a débito = -1.234,50"}},
};

class ExplicacaoDeFonte : public ::testing::TestWithParam<CasoFonte> {};

// getline drops each newline and still returns a last line without one; an empty text gives no
// lines.
std::vector<std::string> Linhas(const std::string& texto)
{
    std::vector<std::string> linhas;
    std::istringstream entrada(texto);
    for (std::string linha; std::getline(entrada, linha);)
        linhas.push_back(linha);
    return linhas;
}

// "1.234,50" as a number, with its count of decimals.
std::pair<long double, int> NumeroDoTexto(const std::string& numero)
{
    std::string semPontos;
    for (const char c : numero)
        if (c != '.')
            semPontos += c == ',' ? '.' : c;
    // "1.234,50" becomes "1234.50", so there are 7 − 4 − 1 = 2 decimals. Callers pass only regex
    // matches, which always have a comma.
    const int casas = static_cast<int>(semPontos.size() - semPontos.find('.') - 1);
    return {std::stold(semPontos), casas};
}

// Every figure the text writes with a decimal comma has a number in the
// JSON that writes the same once rounded to the text's decimals.
std::vector<std::string> FigurasForaDoJson(const std::string& texto, const std::string& json)
{
    std::vector<long double> numeros;
    // Only numbers right after a colon, bracket or comma are taken, that is, values and array
    // items, not digits inside keys.
    const std::regex numeroJson(R"([:\[,](-?\d+(\.\d+)?))");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), numeroJson); it != std::sregex_iterator(); ++it)
        numeros.push_back(std::stold((*it)[1]));
    std::vector<std::string> fora;
    // Dotted thousands and a decimal comma, such as "1.234,50", "0,25" or "1,91111111".
    const std::regex numeroTexto(R"(-?\d{1,3}(\.\d{3})*,\d+)");
    for (auto it = std::sregex_iterator(texto.begin(), texto.end(), numeroTexto); it != std::sregex_iterator(); ++it) {
        const auto [valor, casas] = NumeroDoTexto(it->str());
        // Both sides are scaled by the text's decimals and rounded: "1,91" against 1.91111111
        // gives 191 and 191, a match.
        const long double escala = std::pow(10.0L, casas);
        bool achado = false;
        // The negated JSON number is also tried because the text writes "− 1.234,50" with a
        // separate sign, so the regex takes only "1.234,50" while the JSON has -1234.5.
        for (const long double numero : numeros)
            achado = achado || std::fabs(std::round(numero * escala) - std::round(valor * escala)) < 0.5L ||
                     std::fabs(std::round(-numero * escala) - std::round(valor * escala)) < 0.5L;
        // Unmatched figures are collected, so a failure lists every one of them instead of
        // stopping at the first.
        if (!achado)
            fora.push_back(it->str());
    }
    return fora;
}

}  // namespace

TEST_P(ExplicacaoDeFonte, DizEmPalavrasOQueARodadaFazComAsMesmasFigurasDoJson)
{
    ModeloTeste m;
    GetParam().montar(m.banco);
    // This snapshot is taken after the setup, so only the explanation's own writes could change
    // it.
    const std::vector<std::string> antes = Tudo(m.banco);

    const auto explicacoes = ExplicarNoModelo(m, GetParam().pedido.tipo, GetParam().pedido.numero);

    ASSERT_EQ(explicacoes.size(), 1u);
    // Nothing may remain written: the explanation must leave all four tables exactly as they were.
    EXPECT_EQ(Tudo(m.banco), antes);
    const std::string texto = TextoExplicacoes(explicacoes);
    const std::vector<std::string> linhas = Linhas(texto);
    // rfind at position 0 tests whether some line of the text starts with the expected one.
    for (const std::string& esperada : GetParam().linhas)
        EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(),
                                [&](const std::string& linha) { return linha.rfind(esperada, 0) == 0; }))
            << "falta: " << esperada << "\n"
            << texto;
    // Column names are for support, on their own line; a quoted description is the suite's own text.
    const std::regex coluna(R"(\b[A-Z]{2}_[A-Z_]+\b)");
    for (const std::string& linha : linhas) {
        if (linha.find("detalhe técnico:") == std::string::npos && linha.find('"') == std::string::npos) {
            EXPECT_FALSE(std::regex_search(linha, coluna)) << linha;
        }
    }
    // An empty list means every figure written with a decimal comma appears in the JSON, once
    // rounded to the text's decimals.
    EXPECT_EQ(FigurasForaDoJson(texto, JsonExplicacoes(explicacoes)), std::vector<std::string>{}) << texto;
}

INSTANTIATE_TEST_SUITE_P(Explicacao, ExplicacaoDeFonte, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nome); });

// The figures as the phases tell them, with the value before every rounding.
TEST(Explicacao, FasesContamCadaFiguraComOValorAntesDeArredondar)
{
    ModeloTeste m;
    NotaDoExemplo(m.banco);

    const auto explicacoes = ExplicarNoModelo(m, PedidoExplicacao::Tipo::Nota, "NF1");

    ASSERT_EQ(explicacoes.size(), 1u);
    const Explicacao& e = explicacoes[0];
    // The invoice's own steps are kept at four decimals; the exact value is the one before
    // rounding.
    EXPECT_EQ(FigurasDe(e.passosDaNota), (Figuras{{"VL_BASE_COMISSAO", {"900.00000000", "900.0000"}},
                                                  {"VL_COMISSAO", {"45.00000000", "45.0000"}},
                                                  {"PO_COMISSAO", {"5.00000000", "5.0000"}}}));
    ASSERT_EQ(e.linhas.size(), 2u);
    // Seller 7's line: K1 to K3 run 45, 18 and 17,20, and the effective percentage keeps four
    // decimals of 1,91111111.
    EXPECT_EQ(FigurasDe(e.linhas[0].passos),
              (Figuras{{"base B", {"900.00000000", "900.0000"}},
                       {"percentual do vendedor", {"5.00000000", "5.0000"}},
                       {"K1", {"45.00000000", "45.0000"}},
                       {"percentual creditado no faturamento", {"40.00000000", "40.0000"}},
                       {"K2", {"18.00000000", "18.0000"}},
                       {"redução da NF", {"2.00000000", "2.0000"}},
                       {"parte da redução", {"0.80000000", "0.8000"}},
                       {"K3", {"17.20000000", "17.2000"}},
                       {"percentual efetivo", {"1.91111111", "1.9111"}}}));
    const std::string json = JsonExplicacoes(explicacoes);
    // The JSON writes each step with its origin, its exact value and its kept value.
    EXPECT_NE(
        json.find(
            R"({"nome":"K3","origem":"K2 − parte da redução, nunca abaixo de 0","exato":17.2000,"valor":17.2000})"),
        std::string::npos)
        << json;
}

// Base 1000, 5 %, 40 % credited, installment 250 of 1000: the factors kept
// as computed, K1 50, K2 30, K3 = K4 = K5 7.50.
TEST(Explicacao, DuplicataContaOsFatores)
{
    ModeloTeste m;
    InserirCadastros(m.banco);
    InserirNatureza(m.banco, 1, "0");
    InserirNota(m.banco, {.id = 1, .base = "1000.00", .calcular = "'N'", .slots = {{"7", "5", "'S'", "40"}}});
    InserirDuplicata(m.banco, {.id = 1});

    const auto explicacoes = ExplicarNoModelo(m, PedidoExplicacao::Tipo::Duplicata, "1");

    ASSERT_EQ(explicacoes.size(), 1u);
    const Explicacao& e = explicacoes[0];
    // An installment has no invoice-level steps; the invoice's figures come in as base B and the
    // percentages.
    EXPECT_TRUE(e.passosDaNota.empty());
    ASSERT_EQ(e.linhas.size(), 1u);
    // The two factors are kept as computed, so their kept value is empty, while K1 to K5 and the
    // reductions are kept with four decimals.
    EXPECT_EQ(FigurasDe(e.linhas[0].passos),
              (Figuras{{"base B", {"1000.00000000", "1000.0000"}},
                       {"percentual do vendedor", {"5.00000000", "5.0000"}},
                       {"percentual creditado no faturamento", {"40.00000000", "40.0000"}},
                       {"fator da parcela", {"0.25000000", ""}},
                       {"fator de desconto", {"1.00000000", ""}},
                       {"K1", {"50.00000000", "50.0000"}},
                       {"K2", {"30.00000000", "30.0000"}},
                       {"K3", {"7.50000000", "7.5000"}},
                       {"K4", {"7.50000000", "7.5000"}},
                       {"redução da NF", {"0.00000000", "0.0000"}},
                       {"redução no recebimento", {"0.00000000", "0.0000"}},
                       {"redução na parcela", {"0.00000000", "0.0000"}},
                       {"parte da redução", {"0.00000000", "0.0000"}},
                       {"K5", {"7.50000000", "7.5000"}},
                       {"base da parcela", {"250.00000000", "250.0000"}},
                       {"percentual efetivo", {"3.00000000", "3.0000"}}}));
    ASSERT_EQ(e.calculadas.size(), 1u);
    EXPECT_EQ(e.calculadas[0].comissao.Texto(), "7.5000");
}

// A database error that is no source's own ends the explanation; what the
// phases had written in its transaction is rolled back all the same.
TEST(Explicacao, FalhaNoMeioNaoDeixaNadaGravado)
{
    ModeloTeste m;
    NotaDoExemplo(m.banco);
    // Phase 1 rewrites this base and phase 5 deletes this row before the insert fails.
    m.banco.Executar("update mov_nf_comercio set vl_base_comissao = 800 where id_nf_comercio = 1");
    // Both this base change and this row would show in Tudo if the failed explanation left its
    // phases' writes behind.
    InserirMovimento(m.banco, 41, "'1'", "1");
    m.banco.Executar("create exception recusada 'linha recusada'");
    // The trigger makes every insert into mov_comissao fail, so the failure comes after phases 1
    // and 5 have written.
    m.banco.Executar("create trigger recusa_comissao for mov_comissao before insert as begin exception recusada; end");
    const std::vector<std::string> antes = Tudo(m.banco);

    EXPECT_ANY_THROW(ExplicarNoModelo(m, PedidoExplicacao::Tipo::Nota, "NF1"));

    EXPECT_EQ(Tudo(m.banco), antes);
}

// The window asks the number and shows the report; a number that names no
// invoice is told.
TEST(Explicacao, JanelaMostraOQueOOperadorPediu)
{
    ModeloTeste m;
    NotaDoExemplo(m.banco);

    // The second click names an invoice that does not exist; it must add a message and no report.
    m.modelo.ExplicarNotaClick("NF1");
    m.modelo.ExplicarNotaClick("NF9");

    ASSERT_EQ(m.tela.relatorios.size(), 1u);
    // Only NF1's report is shown, and it opens with the invoice's heading line.
    EXPECT_EQ(m.tela.relatorios[0].rfind("NF NF1\n", 0), 0u) << m.tela.relatorios[0];
    ASSERT_FALSE(m.tela.mensagens.empty());
    EXPECT_EQ(m.tela.mensagens.back().texto, "Nenhuma NF de número NF9 foi encontrada.");
}

// The operator explains in the window, then presses for the runs: whether the
// explanation was shown, named no invoice, failed half-way or found another
// monitor's run holding the database, the monitor's connection is as its
// runs expect it, and two runs on two pending invoices each end well.
TEST(Explicacao, RodadasDaJanelaDepoisDeUmaExplicacaoTerminamBem)
{
    struct Caso {
        const char* nome;
        const char* numero;
        bool falha;         // a trigger refuses the explanation's commission row
        bool ocupado;       // another monitor's run holds the database meanwhile
        const char* aviso;  // part of the message the explanation ends with; none when it shows its report
        Icone icone;        // of that message
    };
    const Caso casos[] = {
        {"mostrada", "NF1", false, false, nullptr, Icone::Informacao},
        {"nenhuma_nota", "NF9", false, false, "Nenhuma NF de número NF9 foi encontrada.", Icone::Aviso},
        {"falha_no_meio", "NF1", true, false, "o banco de dados recusou uma das suas operações", Icone::Erro},
        {"banco_ocupado", "NF1", false, true,
         "Outro monitor está processando as comissões deste banco de dados; a explicação não foi feita.", Icone::Aviso},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case gets a fresh model and database, so one case's connection state cannot carry
        // into the next.
        ModeloTeste m;
        NotaDoExemplo(m.banco);
        // A second pending invoice gives each run two sources to work through.
        InserirNota(m.banco, {.id = 2, .slots = {{"7", "5", "'S'", "40"}}});
        InserirItem(m.banco, {.id = 2, .nota = 2, .unitario = "1000.00", .total = "1000.00", .percentual = "5"});
        if (caso.falha) {
            m.banco.Executar("create exception recusada 'linha recusada'");
            m.banco.Executar(
                "create trigger recusa_comissao for mov_comissao before insert as begin exception recusada; end");
        }

        std::optional<OutroMonitorRodando> outro;
        // The other monitor exists only around the click and is destroyed before the runs, which
        // must then find the database free.
        if (caso.ocupado)
            outro.emplace(m.banco.Caminho());
        m.modelo.ExplicarNotaClick(caso.numero);
        outro.reset();

        if (caso.aviso) {
            ASSERT_EQ(m.tela.mensagens.size(), 1u);
            EXPECT_NE(m.tela.mensagens[0].texto.find(caso.aviso), std::string::npos) << m.tela.mensagens[0].texto;
            EXPECT_EQ(m.tela.mensagens[0].icone, caso.icone);
            EXPECT_TRUE(m.tela.relatorios.empty());
        } else {
            EXPECT_TRUE(m.tela.mensagens.empty());
            EXPECT_EQ(m.tela.relatorios.size(), 1u);
        }
        // Without dropping the trigger, the runs' inserts would fail as the explanation did.
        if (caso.falha)
            m.banco.Executar("drop trigger recusa_comissao");
        m.modelo.edtHoraAtualizacao.Text = "7";
        for (int rodada = 1; rodada <= 2; ++rodada) {
            SCOPED_TRACE(rodada);
            // Both invoices are made pending again before each run, so the second run has the same
            // work as the first.
            m.banco.Executar("update mov_nf_comercio set st_calc_comissao = 'S'");
            // Messages are cleared, so only this run's messages are compared.
            m.tela.mensagens.clear();
            m.modelo.BitBtn2Click();
            std::vector<std::string> textos;
            for (const MensagemGravada& mensagem : m.tela.mensagens)
                textos.push_back(mensagem.texto);
            // The run must show the success message and nothing else: no warning, and no error
            // left over from the explanation.
            EXPECT_EQ(textos, std::vector<std::string>{"Processamento concluído com sucesso!"});
            // After each run, no invoice is still pending.
            EXPECT_EQ(m.banco.Escalar("select count(*) from mov_nf_comercio where st_calc_comissao = 'S'").Inteiro(),
                      0);
        }
    }
}

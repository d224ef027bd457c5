// The simulation as an administrator runs it beside a resident monitor: it
// shows what a run would change, per seller and per source, and leaves every
// table as it was and the monitor running with its lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/fixtures/BancoTeste.h"
#include "tests/fixtures/Isql.h"
#include "tests/fixtures/ProcessoPrograma.h"
#include "tests/fixtures/ProgramaInstalado.h"

namespace {

namespace fs = std::filesystem;

// Every wait on a program, the log or the resident monitor gives up after this many seconds, so
// the assertion around it fails instead of the test hanging.
constexpr int kLimiteSegundos = 120;

// Every row of every table of the suite's schema, as text, in a fixed order.
std::vector<std::string> Tabelas(const BancoTeste& banco)
{
    std::vector<std::string> linhas;
    // Only the suite's own tables are read: a system flag of 0 leaves out Firebird's catalogue,
    // and a null view BLR leaves out views.
    for (const auto& tabela : banco.Ler("select trim(rdb$relation_name) as nome from rdb$relations where"
                                        " coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null")) {
        const std::string nome = tabela.at("NOME").Texto();
        for (const auto& linha : banco.Ler("select * from " + nome)) {
            // Each row starts with its table's name, so equal rows of two tables stay apart, and
            // each column is written as NAME=value.
            std::string texto = nome;
            for (const auto& [coluna, valor] : linha)
                texto += "|" + coluna + "=" + valor.Texto();
            linhas.push_back(texto);
        }
    }
    // The server's order of tables and rows is not fixed, so the lines are sorted before two
    // snapshots are compared; duplicate rows are kept.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Totals in cents, per seller.
std::map<std::string, long long> ComissaoPorVendedor(const BancoTeste& banco)
{
    std::map<std::string, long long> totais;
    for (const auto& linha : banco.Ler("select id_vendedor, sum(vl_comissao) as total from mov_comissao"
                                       " group by id_vendedor"))
        totais[linha.at("ID_VENDEDOR").Texto()] = std::llround(linha.at("TOTAL").ComoDinheiro().Extended() * 100);
    return totais;
}

// "-1.234,50": -123450 cents.
long long SemMascara(std::string valor)
{
    // Both the thousands dots and the decimal comma go, so the digits read as cents. This holds
    // only because the report's regex always takes two decimals.
    valor.erase(std::remove_if(valor.begin(), valor.end(), [](char c) { return c == '.' || c == ','; }), valor.end());
    return std::stoll(valor);
}

struct TotalDoRelatorio {
    std::string nome;
    long long antes = 0, depois = 0;
    std::string diferenca;
};

// The report's per-seller lines, and the total's under "total": code and
// name, before, after, the difference or "sem mudança".
std::map<std::string, TotalDoRelatorio> VendedoresDoRelatorio(const std::string& saida)
{
    std::map<std::string, TotalDoRelatorio> vendedores;
    // The lookahead checks the line's closing newline without consuming it, because the next
    // line's match starts with that same newline; consuming it would skip every second line.
    const std::regex linha(
        R"(\n  (\d+ – [^\n]*?|\d+ \(sem cadastro\)|total) +(-?[\d.]+,\d\d) +(-?[\d.]+,\d\d) +(-?[\d.]+,\d\d|sem mudança)(?=\n))");
    for (auto it = std::sregex_iterator(saida.begin(), saida.end(), linha); it != std::sregex_iterator(); ++it) {
        const std::string rotulo = (*it)[1];
        // The key is the label up to its first space: "7 – ANA" gives "7", and "total", with no
        // space, is kept whole because substr takes everything when find returns npos.
        const std::string codigo = rotulo.substr(0, rotulo.find(' '));
        vendedores[codigo] = {rotulo, SemMascara((*it)[2]), SemMascara((*it)[3]), (*it)[4]};
    }
    return vendedores;
}

}  // namespace

TEST(SimulacaoProcesso, MostraOQueARodadaMudariaSemMudarNadaEComOResidenteRodando)
{
    const BancoTeste banco;
    ExecutarIsql(banco.Caminho(), DadosGerados(120));
    const BancoTeste copia;
    // The copy is made before anything runs, so the real run below starts from exactly the data
    // the simulation looked at.
    fs::copy_file(banco.Caminho(), copia.Caminho(), fs::copy_options::overwrite_existing);
    const std::map<std::string, long long> antesDaRodada = ComissaoPorVendedor(copia);
    const std::vector<std::string> tabelas = Tabelas(banco);

    const ProgramaInstalado i(banco.Caminho());
    ProcessoPrograma residente = i.Iniciar({}, "residente.txt");
    // The simulation starts only after the monitor has logged its start, so it really runs while
    // the monitor holds its lock.
    ASSERT_TRUE(AguardarAte(kLimiteSegundos, [&] { return i.Log().find("monitor_inicio") != std::string::npos; }))
        << residente.SaidaErro();
    // The lock file's content is kept so the test can later show the simulation neither took nor
    // rewrote it.
    const std::string trava = i.Ler("Dados/telmoraComissao2.lock");

    ProcessoPrograma simulacao = i.Iniciar({"simular", "--csv", i.instalacao.Raiz() + "/simulacao.csv"}, "saida.txt");
    ASSERT_TRUE(simulacao.Esperar(kLimiteSegundos)) << simulacao.SaidaErro();
    ASSERT_EQ(simulacao.CodigoSaida(), 0) << simulacao.SaidaErro();
    const std::string relatorio = simulacao.SaidaErro();

    EXPECT_EQ(Tabelas(banco), tabelas);
    // Esperar(0) returns false while the process is still alive, so this checks the monitor
    // survived the simulation.
    EXPECT_FALSE(residente.Esperar(0));
    EXPECT_EQ(i.Ler("Dados/telmoraComissao2.lock"), trava);
    EXPECT_NE(i.Log().find("inicio modo=simulacao"), std::string::npos);

    // A real run on the copy gives the "after" figures that the report's columns must match.
    const ProgramaInstalado real(copia.Caminho());
    ProcessoPrograma rodada = real.Iniciar({"manual"}, "saida.txt");
    ASSERT_TRUE(rodada.Esperar(kLimiteSegundos)) << rodada.SaidaErro();
    ASSERT_EQ(rodada.CodigoSaida(), 0) << rodada.SaidaErro();
    const std::map<std::string, long long> depoisDaRodada = ComissaoPorVendedor(copia);

    // Every seller with rows, changed or not, by code and name, and the total.
    const auto vendedores = VendedoresDoRelatorio(relatorio);
    long long somaAntes = 0, somaDepois = 0;
    for (const auto& [vendedor, depois] : depoisDaRodada) {
        const auto linha = vendedores.find(vendedor);
        ASSERT_NE(linha, vendedores.end()) << "vendedor " << vendedor << "\n" << relatorio;
        // A seller who only gets rows from the run had nothing before, so the report must show
        // 0,00 for him.
        const long long antes = antesDaRodada.count(vendedor) > 0 ? antesDaRodada.at(vendedor) : 0;
        const auto nome = banco.Ler("select nm_pesquisa from cad_pessoa where id_pessoa = " + vendedor);
        EXPECT_EQ(linha->second.nome,
                  nome.empty() ? vendedor + " (sem cadastro)" : vendedor + " – " + nome[0].at("NM_PESQUISA").Texto());
        EXPECT_EQ(linha->second.antes, antes) << "vendedor " << vendedor;
        EXPECT_EQ(linha->second.depois, depois) << "vendedor " << vendedor;
        EXPECT_EQ(linha->second.diferenca == "sem mudança", antes == depois) << "vendedor " << vendedor;
        somaAntes += antes;
        somaDepois += depois;
    }
    // Sellers whose rows all go away need no line of their own, but their old sums still count in
    // the report's "before" total.
    for (const auto& [vendedor, antes] : antesDaRodada)
        if (depoisDaRodada.count(vendedor) == 0)
            somaAntes += antes;
    ASSERT_EQ(vendedores.count("total"), 1u) << relatorio;
    EXPECT_EQ(vendedores.at("total").antes, somaAntes);
    EXPECT_EQ(vendedores.at("total").depois, somaDepois);
    const std::size_t inicio = relatorio.find("Simulação da rodada:");
    ASSERT_NE(inicio, std::string::npos) << relatorio;
    const std::string texto = relatorio.substr(inicio);
    // Only the text from the simulation heading on is searched, so earlier output cannot hide or
    // cause a match.
    for (const char* abreviacao : {", tipo ", "slot", " D ", " A ", " -> "})
        EXPECT_EQ(texto.find(abreviacao), std::string::npos) << abreviacao;

    // The spreadsheet: a byte-order mark, plain names, the text's states on both sides of a changed row.
    const std::string csv = i.Ler("simulacao.csv");
    // rfind at position 0 is a "starts with" test: the file must open with the byte-order mark and
    // exactly this header.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF"
                        "Fonte;Vendedor;Nome do vendedor;Comissão;Mudança;Comissão antes;Comissão depois;Base antes;"
                        "Base depois;Situação antes;Situação depois;Motivo\n",
                        0),
              0u)
        << csv;
    EXPECT_NE(csv.find(";incluída;"), std::string::npos) << csv;
    // After "alterada" the regex skips four fields, the commissions and the bases before and
    // after, and captures the states before and after, the header's tenth and eleventh columns.
    const std::regex alterada(R"(;alterada;[^;\n]*;[^;\n]*;[^;\n]*;[^;\n]*;([^;\n]*);([^;\n]*);)");
    int alteradas = 0;
    for (auto it = std::sregex_iterator(csv.begin(), csv.end(), alterada); it != std::sregex_iterator(); ++it) {
        ++alteradas;
        EXPECT_FALSE((*it)[1].str().empty()) << it->str();
        EXPECT_FALSE((*it)[2].str().empty()) << it->str();
    }
    // Without at least one changed row, the checks above would pass without testing anything.
    EXPECT_GT(alteradas, 0) << csv;

    residente.Sinalizar(SIGTERM);
    ASSERT_TRUE(residente.Esperar(kLimiteSegundos)) << residente.SaidaErro();
    EXPECT_EQ(residente.CodigoSaida(), 0);
    // On SIGTERM the monitor ends with code 0 and removes its lock file.
    EXPECT_FALSE(fs::exists(i.instalacao.PastaDados() + "/telmoraComissao2.lock"));
}

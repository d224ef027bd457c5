// The run log: the lines a summary gives, read back by parsing them; a
// bounded set of files however many runs append; a log that cannot be
// written is reported once and never throws.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "app/RegistroRodada.h"
#include "commission/Fases.h"
#include "commission/ResumoRodada.h"
#include "tests/fixtures/PastaTemporaria.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// One parsed log line. The fields go into a map, so their order on the line is not checked.
struct Linha {
    std::string momento;
    std::string nivel;
    std::string evento;
    std::map<std::string, std::string> campos;
};

// Drops the surrounding quotes and undoes backslash escapes. \n, \r and \t become control
// characters, and any other escaped character stands for itself. For example, the quoted text
// "a\"b" gives a"b.
std::string Desfazer(const std::string& citado)
{
    std::string valor;
    for (std::size_t i = 1; i + 1 < citado.size(); ++i) {
        if (citado[i] != '\\') {
            valor += citado[i];
            continue;
        }
        // kLinha only admits a backslash followed by a character, so i never reaches the closing
        // quote here.
        const char c = citado[++i];
        valor += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return valor;
}

// "<date> <time> <level> <event> key=value ...", a value bare or quoted.
Linha Interpretar(const std::string& texto)
{
    // Anchored to the whole line. A quoted value may not hold a raw line end, so any multi-line
    // text must be escaped to stay on one line. A bare value has no space or quote.
    static const std::regex kLinha(
        R"(^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) (info|warning|error) (\w+)((?: \w+=(?:"(?:[^"\\\n]|\\.)*"|[^ "]+))*)$)");
    // Runs over the fields part again to capture each key and its raw value.
    static const std::regex kCampo(R"( (\w+)=("(?:[^"\\]|\\.)*"|[^ "]+))");
    std::smatch partes;
    // Any line formatted otherwise fails the test at once.
    if (!std::regex_match(texto, partes, kLinha))
        throw std::runtime_error("linha fora do formato: " + texto);
    Linha linha{partes[1], partes[2], partes[3], {}};
    const std::string campos = partes[4];
    for (std::sregex_iterator campo(campos.begin(), campos.end(), kCampo), fim; campo != fim; ++campo) {
        const std::string valor = (*campo)[2];
        // Only quoted values are unescaped. Bare ones stay as written, so "0.50" keeps its
        // trailing zero.
        linha.campos[(*campo)[1]] = valor.front() == '"' ? Desfazer(valor) : valor;
    }
    return linha;
}

// A missing file gives no lines, because the failed stream ends the loop at once.
std::vector<std::string> LinhasDoArquivo(const std::string& caminho)
{
    std::ifstream arquivo(caminho);
    std::vector<std::string> linhas;
    for (std::string linha; std::getline(arquivo, linha);)
        linhas.push_back(linha);
    return linhas;
}

// The log's timestamps are expected in local time, so the expectation is formatted the same way.
std::string Local(std::chrono::system_clock::time_point momento)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(momento);
    std::tm partes{};
    localtime_r(&t, &partes);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &partes);
    return texto;
}

const std::chrono::system_clock::time_point kInicio = std::chrono::system_clock::from_time_t(1'715'000'000);

const std::string kAvisoNotas =
    "Algumas NFs de venda não tiveram a comissão atualizada pois já foram gerados "
    "pagamentos de comissão.";

// A 12.4 s manual run. Its database path mixes a colon, backslashes and quotes. It has two phases,
// one source left, one set aside, and two warnings, the second holding a line end, quotes, a tab
// and a backslash.
ResumoRodada RodadaComDeixadaEAviso()
{
    ResumoRodada resumo;
    resumo.inicio = kInicio;
    resumo.fim = kInicio + 12'400ms;
    resumo.modo = ModoRodada::Manual;
    resumo.banco = R"(srvdados:D:\Sistema\Dados\BANCO "A".FDB)";
    resumo.fases = {{1, 7, 0, 0.5}, {5, 120, 340, 2.314}};
    resumo.deixadas = {{"NF 123", "base de comissão zero", kGrupoNotasVenda}};
    resumo.separadas = {{"NF 124", "comissão já paga", kGrupoSeparadas}};
    resumo.avisos = {kAvisoNotas, "duas linhas\nno \"mesmo\" aviso\t\\"};
    return resumo;
}

}  // namespace

TEST(RegistroRodada, ResumoViraUmaLinhaPorEventoNaOrdemDaRodada)
{
    const PastaTemporaria pasta;
    // The failed run keeps only phase 1, with no sources or warnings, and adds a failure text.
    ResumoRodada falhou = RodadaComDeixadaEAviso();
    falhou.modo = ModoRodada::Residente;
    falhou.fases.resize(1);
    falhou.deixadas.clear();
    falhou.separadas.clear();
    falhou.avisos.clear();
    falhou.falha = "Error reading data from the connection.";
    falhou.desfecho = DesfechoRodada::Falha;

    RegistroRodada registro;
    // Success is nullopt. Only a failure returns a message.
    EXPECT_EQ(registro.Registrar(pasta.Caminho(), EventosRodada(RodadaComDeixadaEAviso())), std::nullopt);
    // With a trailing slash the folder is the same, so both runs land in one file.
    EXPECT_EQ(registro.Registrar(pasta.Caminho() + "/", EventosRodada(falhou)), std::nullopt);

    const auto texto = LinhasDoArquivo(pasta.Caminho() + "/telmoraComissao2.log");
    std::vector<Linha> linhas;
    std::transform(texto.begin(), texto.end(), std::back_inserter(linhas), Interpretar);
    // 8 lines for the first run (inicio, two phases, deixada, separada, two warnings, fim) plus 4
    // for the failed one (inicio, phase, falha, fim).
    ASSERT_EQ(linhas.size(), 12u);

    const std::string inicio = Local(kInicio), fim = Local(kInicio + 12'400ms);
    const std::vector<std::pair<std::string, std::string>> esperados = {
        {"info", "inicio"},      {"info", "fase"},     {"info", "fase"},     {"warning", "deixada"},
        {"warning", "separada"}, {"warning", "aviso"}, {"warning", "aviso"}, {"warning", "fim"},
        {"info", "inicio"},      {"info", "fase"},     {"error", "falha"},   {"error", "fim"}};
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(texto[i]);
        EXPECT_EQ(linhas[i].nivel, esperados[i].first);
        EXPECT_EQ(linhas[i].evento, esperados[i].second);
        // inicio carries the start time; every other event carries the end time. Both runs share
        // the same times.
        EXPECT_EQ(linhas[i].momento, linhas[i].evento == "inicio" ? inicio : fim);
    }

    using Campos = std::map<std::string, std::string>;
    EXPECT_EQ(linhas[0].campos, (Campos{{"modo", "manual"}, {"banco", R"(srvdados:D:\Sistema\Dados\BANCO "A".FDB)"}}));
    // Seconds are written with two decimals: 0.5 gives "0.50", 2.314 gives "2.31", and 12.4 gives
    // "12.40" on the fim lines.
    EXPECT_EQ(linhas[1].campos, (Campos{{"numero", "1"}, {"fontes", "7"}, {"linhas", "0"}, {"segundos", "0.50"}}));
    EXPECT_EQ(linhas[2].campos, (Campos{{"numero", "5"}, {"fontes", "120"}, {"linhas", "340"}, {"segundos", "2.31"}}));
    EXPECT_EQ(linhas[3].campos, (Campos{{"fonte", "NF 123"}, {"motivo", "base de comissão zero"}}));
    EXPECT_EQ(linhas[4].campos, (Campos{{"fonte", "NF 124"}, {"motivo", "comissão já paga"}}));
    EXPECT_EQ(linhas[5].campos, (Campos{{"texto", kAvisoNotas}}));
    EXPECT_EQ(linhas[6].campos, (Campos{{"texto", "duas linhas\nno \"mesmo\" aviso\t\\"}}));
    // A run that ended well but left sources says so, and how many.
    EXPECT_EQ(linhas[7].campos,
              (Campos{{"segundos", "12.40"}, {"deixadas", "1"}, {"separadas", "1"}, {"resultado", "ok"}}));
    EXPECT_EQ(linhas[8].campos.at("modo"), "residente");
    EXPECT_EQ(linhas[10].campos, (Campos{{"texto", "Error reading data from the connection."}}));
    EXPECT_EQ(linhas[11].campos,
              (Campos{{"segundos", "12.40"}, {"deixadas", "0"}, {"separadas", "0"}, {"resultado", "falha"}}));

    // The console prints the very lines the log holds.
    const auto console = LinhasRodada(RodadaComDeixadaEAviso());
    // Compared with the first run's 8 lines as written, not as parsed.
    EXPECT_EQ(console, std::vector<std::string>(texto.begin(), texto.begin() + 8));
}

TEST(RegistroRodada, RotacaoMantemPoucosArquivosComOsMaisNovosNoAtual)
{
    const PastaTemporaria pasta;
    // Going by the checks below, each file stays within 2000 bytes and two rotated files are kept
    // beside the current one.
    RegistroRodada registro(2'000, 2);
    ResumoRodada resumo = RodadaComDeixadaEAviso();
    for (int rodada = 0; rodada < 60; ++rodada) {
        // Each run is tagged through its database field, read back below from its inicio line.
        resumo.banco = "rodada " + std::to_string(rodada);
        ASSERT_EQ(registro.Registrar(pasta.Caminho(), EventosRodada(resumo)), std::nullopt);
    }

    std::vector<std::string> nomes;
    for (const auto& entrada : fs::directory_iterator(pasta.Caminho()))
        nomes.push_back(entrada.path().filename());
    std::sort(nomes.begin(), nomes.end());
    // Sixty runs still leave just three files.
    ASSERT_EQ(nomes,
              (std::vector<std::string>{"telmoraComissao2.1.log", "telmoraComissao2.2.log", "telmoraComissao2.log"}));

    // Runs found in each file, from the oldest file to the current one.
    std::vector<int> rodadas;
    // Read from the oldest file to the current one: the run numbers must rise throughout, and the
    // newest (59) must come last.
    for (const char* nome : {"telmoraComissao2.2.log", "telmoraComissao2.1.log", "telmoraComissao2.log"}) {
        const std::string caminho = pasta.Caminho() + "/" + nome;
        EXPECT_LE(fs::file_size(caminho), 2'000u) << nome;
        for (const auto& texto : LinhasDoArquivo(caminho)) {
            const Linha linha = Interpretar(texto);
            if (linha.evento == "inicio")
                rodadas.push_back(std::stoi(linha.campos.at("banco").substr(7)));
        }
    }
    ASSERT_FALSE(rodadas.empty());
    EXPECT_TRUE(std::is_sorted(rodadas.begin(), rodadas.end()));
    EXPECT_EQ(rodadas.back(), 59);
}

namespace {

// One case of a log that cannot be written.
struct CasoIlegivel {
    const char* nome;
    // Puts the obstacle in the data folder; returns the folder to give the log.
    std::string (*preparar)(const std::string& pasta);
};

// Makes gtest print the case by its name instead of its bytes.
void PrintTo(const CasoIlegivel& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class LogQueNaoSeGrava : public ::testing::TestWithParam<CasoIlegivel> {};

}  // namespace

TEST_P(LogQueNaoSeGrava, InformadoUmaVezSemLancarNemEscreverForaDaPasta)
{
    const PastaTemporaria pasta;
    const std::string dados = GetParam().preparar(pasta.Caminho());
    RegistroRodada registro;

    std::optional<std::string> primeira;
    // The first failure returns a message naming the folder given, on a single line so it fits one
    // console line.
    ASSERT_NO_THROW(primeira = registro.Registrar(dados, EventosRodada(RodadaComDeixadaEAviso())));
    ASSERT_TRUE(primeira.has_value());
    EXPECT_NE(primeira->find("Não foi possível gravar o log da rodada " + dados), std::string::npos) << *primeira;
    EXPECT_EQ(primeira->find('\n'), std::string::npos) << *primeira;

    // Starts non-empty, so the nullopt check proves the second call returned nothing: the failure
    // is reported once.
    std::optional<std::string> segunda{"?"};
    ASSERT_NO_THROW(segunda = registro.Registrar(dados, EventosRodada(RodadaComDeixadaEAviso())));
    EXPECT_EQ(segunda, std::nullopt);

    // A dangling link target that still does not exist proves nothing was written through the
    // link, and the missing folder was not created.
    EXPECT_FALSE(fs::exists(pasta.Caminho() + "/alvo.txt"));
    EXPECT_FALSE(fs::exists(pasta.Caminho() + "/nao-existe"));
}

INSTANTIATE_TEST_SUITE_P(
    RegistroRodada, LogQueNaoSeGrava,
    ::testing::Values(CasoIlegivel{"pasta_inexistente",
                                   [](const std::string& pasta) { return pasta + "/nao-existe/"; }},
                      CasoIlegivel{"pasta_vazia", [](const std::string&) { return std::string(); }},
                      CasoIlegivel{"pasta_no_lugar_do_arquivo",
                                   [](const std::string& pasta) {
                                       // A directory takes the log's own name.
                                       fs::create_directory(pasta + "/telmoraComissao2.log");
                                       return pasta + "/";
                                   }},
                      CasoIlegivel{"link_no_lugar_do_arquivo",
                                   [](const std::string& pasta) {
                                       // A dangling link in the log's place. Its target does not
                                       // exist beforehand.
                                       fs::create_symlink(pasta + "/alvo.txt", pasta + "/telmoraComissao2.log");
                                       return pasta + "/";
                                   }}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// A successful write clears the once-only state: the directory fails, removing it lets one run
// write its 8 lines, and a directory put back is reported again.
TEST(RegistroRodada, NovaFalhaDepoisDeUmaGravacaoEInformadaDeNovo)
{
    const PastaTemporaria pasta;
    const std::string log = pasta.Caminho() + "/telmoraComissao2.log";
    RegistroRodada registro;

    fs::create_directory(log);
    EXPECT_TRUE(registro.Registrar(pasta.Caminho(), EventosRodada(RodadaComDeixadaEAviso())).has_value());
    fs::remove(log);
    EXPECT_EQ(registro.Registrar(pasta.Caminho(), EventosRodada(RodadaComDeixadaEAviso())), std::nullopt);
    EXPECT_EQ(LinhasDoArquivo(log).size(), 8u);
    fs::remove(log);
    fs::create_directory(log);
    EXPECT_TRUE(registro.Registrar(pasta.Caminho(), EventosRodada(RodadaComDeixadaEAviso())).has_value());
}

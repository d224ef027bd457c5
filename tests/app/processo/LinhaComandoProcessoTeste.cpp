// The real program's command line: the options that only answer end at
// once with code 0 and touch nothing; an unknown option or word, an option
// without its value or a word too many says which in one line, shows the
// usage and ends with the code of bad usage, before any monitor starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/fixtures/InstalacaoTeste.h"
#include "tests/fixtures/PastaTemporaria.h"
#include "tests/fixtures/ProcessoPrograma.h"

namespace {

constexpr int kLimiteSegundos = 60;

struct Caso {
    const char* nome;
    std::vector<std::string> argumentos;
    int codigo;
    const char* saida;  // a regular expression the whole output must match
};

void PrintTo(const Caso& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class LinhaComando : public ::testing::TestWithParam<Caso> {};

}  // namespace

// The installation has no ini files: a program that started the monitor
// would end with code 2 and its message.
TEST_P(LinhaComando, RespondeSemIniciarOMonitor)
{
    const InstalacaoTeste instalacao;
    instalacao.CopiarPrograma();
    ProcessoPrograma programa(instalacao.Programa(), GetParam().argumentos, instalacao.Raiz() + "/saida.txt");

    ASSERT_TRUE(programa.Esperar(kLimiteSegundos)) << programa.SaidaErro();
    EXPECT_EQ(programa.CodigoSaida(), GetParam().codigo);
    EXPECT_TRUE(std::regex_match(programa.SaidaErro(), std::regex(GetParam().saida))) << programa.SaidaErro();
    EXPECT_FALSE(std::filesystem::exists(instalacao.PastaDados() + "/telmoraComissao2.lock"));
}

INSTANTIATE_TEST_SUITE_P(
    LinhaComandoProcesso, LinhaComando,
    ::testing::Values(
        Caso{"ajuda",
             {"--help"},
             0,
             "Uso: telmoraComissao2\\.exe \\[opções\\] \\[manual \\| simular \\| explicar TIPO NÚMERO \\| situacao\\]\n"
             "[\\s\\S]*  64 [\\s\\S]*"},
        Caso{"ajuda_curta", {"manual", "-h"}, 0, "Uso: [\\s\\S]*--instalacao PASTA[\\s\\S]*ISC_PASSWORD[\\s\\S]*"},
        Caso{"versao", {"--version"}, 0, "telmoraComissao2 [0-9]+\\.[0-9]+\\.[0-9]+\n"},
        Caso{"opcao_desconhecida", {"--ajuda"}, 64, "Opção desconhecida: --ajuda\n\nUso: [\\s\\S]*"},
        Caso{"opcao_curta_desconhecida", {"MANUAL", "-x"}, 64, "Opção desconhecida: -x\n\nUso: [\\s\\S]*"},
        Caso{"instalacao_sem_pasta", {"--instalacao"}, 64, "Falta a pasta da opção --instalacao\\.\n\nUso: [\\s\\S]*"},
        Caso{"csv_sem_arquivo", {"simular", "--csv"}, 64, "Falta o arquivo da opção --csv\\.\n\nUso: [\\s\\S]*"},
        Caso{"csv_sem_simular",
             {"manual", "--csv", "x.csv"},
             64,
             "A opção --csv só vale com simular\\.\n\nUso: [\\s\\S]*"},
        Caso{"json_sem_explicar",
             {"simular", "--json"},
             64,
             "A opção --json só vale com explicar ou situacao\\.\n\nUso: [\\s\\S]*"},
        Caso{"metricas_sem_arquivo", {"--metricas"}, 64, "Falta o arquivo da opção --metricas\\.\n\nUso: [\\s\\S]*"},
        Caso{"situacao_com_palavra_a_mais", {"situacao", "agora"}, 64, "Palavra a mais: agora\n\nUso: [\\s\\S]*"},
        Caso{"palavra_desconhecida", {"status"}, 64, "Palavra desconhecida: status\n\nUso: [\\s\\S]*"},
        Caso{"palavra_trocada", {"--instalacao", "x", "manaul"}, 64, "Palavra desconhecida: manaul\n\nUso: [\\s\\S]*"},
        Caso{"comando_incompleto", {"simulr"}, 64, "Palavra desconhecida: simulr\n\nUso: [\\s\\S]*"},
        Caso{"palavra_enorme", {std::string(100'000, 'a')}, 64, "Palavra desconhecida: a{40}…\n\nUso: [\\s\\S]*"},
        Caso{"bytes_que_nao_sao_utf8", {"\xff\xfe"}, 64, "Palavra desconhecida: [^\n]+\n\nUso: [\\s\\S]*"},
        Caso{"quebra_de_linha_na_palavra", {"x\nmanual"}, 64, "Palavra desconhecida: x\\?manual\n\nUso: [\\s\\S]*"},
        Caso{"palavra_a_mais", {"manual", "extra"}, 64, "Palavra a mais: extra\n\nUso: [\\s\\S]*"},
        Caso{"palavra_a_mais_em_simular", {"SIMULAR", "x", "y"}, 64, "Palavra a mais: x\n\nUso: [\\s\\S]*"},
        // Any letter case is the word: the monitor starts and, without ini
        // files, ends with the code of a start that failed.
        Caso{"manual_em_qualquer_caixa", {"ManUal"}, 2, "(?![\\s\\S]*Uso:)[\\s\\S]*"},
        Caso{"instalacao_que_nao_existe",
             {"--instalacao", "/pasta/que/nao/existe", "manual"},
             2,
             "A pasta da instalação /pasta/que/nao/existe não existe\\.\n"},
        Caso{"explicar_sem_tipo", {"explicar", "123"}, 64, "Use explicar NF <número>, [\\s\\S]*"},
        Caso{"explicar_identificador_invalido",
             {"EXPLICAR", "duplicata", "12a"},
             64,
             "O identificador a explicar deve ser um inteiro positivo: 12a\n\nUso: [\\s\\S]*"}),
    [](const auto& i) { return std::string(i.param.nome); });

namespace {

class ComandoDoPacote : public ::testing::TestWithParam<Caso> {};

}  // namespace

// The packaged command as the package lays it out: the script in bin/ and
// the program in libexec/; the usage and the version need no installation.
TEST_P(ComandoDoPacote, RespondeSemInstalacao)
{
    const PastaTemporaria prefixo;
    const std::filesystem::path bin = std::filesystem::path(prefixo.Caminho()) / "bin";
    const std::filesystem::path libexec = std::filesystem::path(prefixo.Caminho()) / "libexec" / "telmoracomissao2";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(libexec);
    std::filesystem::copy_file(TELMORA_FIXTURES_DIR "/../../pacote/telmoraComissao2", bin / "telmoraComissao2");
    std::filesystem::copy_file(TELMORA_PROGRAMA, libexec / "telmoraComissao2.exe");
    ProcessoPrograma comando((bin / "telmoraComissao2").string(), GetParam().argumentos,
                             prefixo.Caminho() + "/saida.txt");

    ASSERT_TRUE(comando.Esperar(kLimiteSegundos)) << comando.SaidaErro();
    EXPECT_EQ(comando.CodigoSaida(), GetParam().codigo);
    EXPECT_TRUE(std::regex_match(comando.SaidaErro(), std::regex(GetParam().saida))) << comando.SaidaErro();
}

INSTANTIATE_TEST_SUITE_P(
    LinhaComandoProcesso, ComandoDoPacote,
    ::testing::Values(
        Caso{"sem_argumento",
             {},
             64,
             "Uso: telmoraComissao2 PASTA_DA_INSTALACAO \\[opções\\] \\[manual [^\n]*\n[\\s\\S]*  64 [\\s\\S]*"},
        Caso{"ajuda",
             {"--help"},
             0,
             "Uso: telmoraComissao2 PASTA_DA_INSTALACAO \\[opções\\] [^\n]*\n[\\s\\S]*--instalacao PASTA[\\s\\S]*"},
        Caso{"versao", {"-v"}, 0, "telmoraComissao2 [0-9]+\\.[0-9]+\\.[0-9]+\n"},
        Caso{"instalacao_que_nao_existe",
             {"/pasta/que/nao/existe", "manual"},
             2,
             "telmoraComissao2: a pasta da instalação /pasta/que/nao/existe não existe\\.\n"}),
    [](const auto& i) { return std::string(i.param.nome); });

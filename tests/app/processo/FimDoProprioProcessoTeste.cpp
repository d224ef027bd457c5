// The end of a manual run ends the program's own process whatever its file
// name, and nothing else: a process bearing the monitor's name (another
// installation's monitor) started before it lives on, and the run ends with
// code 0. The program and its neighbour share a process name space of their
// own, where they are the only processes of that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fixtures/BancoTeste.h"
#include "tests/fixtures/ProcessoPrograma.h"
#include "tests/fixtures/ProgramaInstalado.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLimiteSegundos = 120;

// Starts the neighbour, runs the program, then stops the neighbour and
// prints how it ended: 143 when it was alive until then (SIGTERM), 137 when
// something had killed it (SIGKILL).
const char* const kVizinhoEPrograma =
    "vizinho=$1; shift\n"
    "\"$vizinho\" 300 & pid=$!\n"
    "\"$@\"; codigo=$?\n"
    "kill \"$pid\" 2>/dev/null; wait \"$pid\"; echo \"vizinho=$?\"\n"
    "exit \"$codigo\"\n";

class FimDoProprioProcesso : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(FimDoProprioProcesso, ManualTerminaSemTocarNoVizinhoDeMesmoNome)
{
    const BancoTeste banco;
    const ProgramaInstalado i(banco.Caminho());
    const fs::path programa = fs::path(i.instalacao.PastaPrograma()) / GetParam();
    if (programa != fs::path(i.instalacao.Programa()))
        fs::copy_file(i.instalacao.Programa(), programa);
    const fs::path outraInstalacao = fs::path(i.instalacao.Raiz()) / "Outra" / "Bin";
    fs::create_directories(outraInstalacao);
    fs::copy_file("/bin/sleep", outraInstalacao / "telmoraComissao2.exe");

    ProcessoPrograma processo("/bin/sh",
                              {"-c", kVizinhoEPrograma, "sh", (outraInstalacao / "telmoraComissao2.exe").string(),
                               programa.string(), "manual"},
                              i.instalacao.Raiz() + "/saida.txt");

    ASSERT_TRUE(processo.Esperar(kLimiteSegundos)) << processo.SaidaErro();
    EXPECT_EQ(processo.CodigoSaida(), 0) << processo.SaidaErro();
    EXPECT_NE(processo.SaidaErro().find("vizinho=143\n"), std::string::npos) << processo.SaidaErro();
    EXPECT_NE(i.Log().find(" resultado=ok\n"), std::string::npos) << i.Log();
}

INSTANTIATE_TEST_SUITE_P(FimDoProprioProcesso, FimDoProprioProcesso,
                         ::testing::Values("telmoraComissao2.exe", "outro.exe"),
                         [](const auto& i) { return fs::path(i.param).stem().string(); });

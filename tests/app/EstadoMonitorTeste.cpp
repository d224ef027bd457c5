// The state file: what is written is read back whole, it is replaced at
// once and never written through a link, and a file that is not one of ours
// is an error naming it, not an empty state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/EstadoMonitor.h"
#include "plataforma/Arquivos.h"
#include "tests/fixtures/PastaTemporaria.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Whole seconds since the clock's epoch, so every time in the fixtures compares exactly once read
// back.
Instante Momento(long long segundos)
{
    return Instante(std::chrono::seconds(segundos));
}

// One run still in progress, with a position of 120 out of 3000 and no end or outcome set, and one
// failed run that has every optional part filled in. The monitor carries pid 812, the same as the
// run in progress.
EstadoMonitor EstadoCompleto()
{
    RodadaArquivada andamento;
    andamento.pid = 812;
    andamento.inicio = Momento(1715076312);
    andamento.modo = ModoRodada::Residente;
    andamento.fase = 6;
    andamento.posicao = 120;
    andamento.maximo = 3000;

    RodadaArquivada falhou;
    falhou.pid = 77;
    falhou.inicio = Momento(1714990000);
    falhou.fim = Momento(1714990040);
    falhou.modo = ModoRodada::Manual;
    falhou.desfecho = DesfechoRodada::Falha;
    falhou.fase = 5;
    // A line end, quotes and a backslash in one text, so the writer's escaping has to come back
    // intact through the reader.
    falhou.falha = "Error reading data from the connection.\n\"aspas\" e \\barra";
    // Each phase is {numero, fontes, linhas, segundos}, the order in which ExpectIguais checks
    // them.
    falhou.fases = {{1, 20, 40, 1.5}, {5, 3, 7, 0.25}};
    ContarFonte(falhou.deixadas, "base de comissão zero", "NF 123");
    ContarFonte(falhou.separadas, "comissão já paga", "Duplicata 9");

    EstadoMonitor estado;
    // The hour is text and keeps its leading zero: it must read back as "07", not 7.
    estado.monitor = MonitorArquivado{812, Momento(1715060000), "07"};
    estado.rodadas = {andamento, falhou};
    return estado;
}

// Compares field by field so that a failure names the field that differs. Phase seconds use
// EXPECT_DOUBLE_EQ, which tolerates the last-digit drift of a trip through text.
void ExpectIguais(const RodadaArquivada& lida, const RodadaArquivada& escrita)
{
    EXPECT_EQ(lida.pid, escrita.pid);
    EXPECT_EQ(lida.inicio, escrita.inicio);
    EXPECT_EQ(lida.fim, escrita.fim);
    EXPECT_EQ(lida.modo, escrita.modo);
    EXPECT_EQ(lida.desfecho, escrita.desfecho);
    EXPECT_EQ(lida.fase, escrita.fase);
    EXPECT_EQ(lida.posicao, escrita.posicao);
    EXPECT_EQ(lida.maximo, escrita.maximo);
    EXPECT_EQ(lida.falha, escrita.falha);
    // ASSERT here returns only from this helper: on a size mismatch the index loop below is
    // skipped and the test goes on.
    ASSERT_EQ(lida.fases.size(), escrita.fases.size());
    for (std::size_t i = 0; i < lida.fases.size(); ++i) {
        EXPECT_EQ(lida.fases[i].numero, escrita.fases[i].numero);
        EXPECT_EQ(lida.fases[i].fontes, escrita.fases[i].fontes);
        EXPECT_EQ(lida.fases[i].linhas, escrita.fases[i].linhas);
        EXPECT_DOUBLE_EQ(lida.fases[i].segundos, escrita.fases[i].segundos);
    }
    EXPECT_EQ(lida.deixadas, escrita.deixadas);
    EXPECT_EQ(lida.separadas, escrita.separadas);
}

TEST(EstadoMonitor, GravadoELidoDeVolta)
{
    const PastaTemporaria pasta;
    // The directory is counted below, so this must be the only file the write leaves in it.
    const std::string arquivo = pasta.Caminho() + "/telmoraComissao2.situacao";
    const EstadoMonitor escrito = EstadoCompleto();

    GravarEstadoMonitor(arquivo, escrito);
    const EstadoMonitor lido = LerEstadoMonitor(arquivo);

    // Asserted before the dereferences below, which would be undefined on an empty optional.
    ASSERT_TRUE(lido.monitor.has_value());
    EXPECT_EQ(lido.monitor->pid, 812);
    EXPECT_EQ(lido.monitor->inicio, escrito.monitor->inicio);
    EXPECT_EQ(lido.monitor->hora, "07");
    ASSERT_EQ(lido.rodadas.size(), 2u);
    ExpectIguais(lido.rodadas[0], escrito.rodadas[0]);
    ExpectIguais(lido.rodadas[1], escrito.rodadas[1]);
    // Nothing is left beside it: the temporary file became the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta.Caminho()), fs::directory_iterator()), 1);
}

// A link in the file's place is replaced; what it points at stays as it was.
TEST(EstadoMonitor, LinkNoLugarESubstituidoSemGravarNoAlvo)
{
    const PastaTemporaria pasta;
    const std::string alvo = pasta.Caminho() + "/alvo.txt";
    const std::string arquivo = pasta.Caminho() + "/telmoraComissao2.situacao";
    // The target holds known text, so the test can prove it was not touched.
    std::ofstream(alvo) << "do administrador";
    fs::create_symlink(alvo, arquivo);

    GravarEstadoMonitor(arquivo, EstadoCompleto());

    // The state now sits where the link was. The link entry was replaced, not followed.
    EXPECT_FALSE(fs::is_symlink(arquivo));
    EXPECT_EQ(LerArquivo(alvo), "do administrador");
    EXPECT_EQ(LerEstadoMonitor(arquivo).rodadas.size(), 2u);
}

TEST(EstadoMonitor, ArquivoAusenteEEstadoVazio)
{
    const PastaTemporaria pasta;
    // A missing file is the normal first start: it gives an empty state, not an error.
    const EstadoMonitor estado = LerEstadoMonitor(pasta.Caminho() + "/nada.situacao");
    EXPECT_FALSE(estado.monitor.has_value());
    EXPECT_TRUE(estado.rodadas.empty());
}

TEST(EstadoMonitor, ArquivoEstranhoEErroComONome)
{
    const PastaTemporaria pasta;
    const std::string arquivo = pasta.Caminho() + "/telmoraComissao2.situacao";
    // Empty, not JSON, a version with nothing else, version 2, and a run holding only its pid.
    // Each one must fail the same way.
    for (const char* conteudo : {"", "não é JSON", "{\"versao\":1}", "{\"versao\":2,\"monitor\":null,\"rodadas\":[]}",
                                 "{\"versao\":1,\"monitor\":null,\"rodadas\":[{\"pid\":1}]}"}) {
        // Truncated on every pass, so each case reads only its own content.
        std::ofstream(arquivo, std::ios::trunc) << conteudo;
        try {
            LerEstadoMonitor(arquivo);
            // Reached only when the read did not throw.
            ADD_FAILURE() << "lido sem erro: " << conteudo;
        } catch (const std::runtime_error& erro) {
            // The message names the path, so the operator knows which file to look at.
            EXPECT_EQ(std::string(erro.what()), "O arquivo de situação " + arquivo + " não pôde ser lido.");
        }
    }
}

TEST(EstadoMonitor, ContaTodasASFontesENomeiaAsPrimeiras)
{
    std::vector<FontesPorMotivo> grupos;
    for (int i = 1; i <= 7; ++i)
        ContarFonte(grupos, "comissão já paga", "NF " + std::to_string(i));
    ContarFonte(grupos, "divisão por zero", "Acerto 3");

    ASSERT_EQ(grupos.size(), 2u);
    EXPECT_EQ(grupos[0].quantidade, 7);
    EXPECT_EQ(grupos[0].fontes, (std::vector<std::string>{"NF 1", "NF 2", "NF 3", "NF 4", "NF 5"}));
    // A new reason opens a second group after the first, in the order first seen, with its count
    // and its single name.
    EXPECT_EQ(grupos[1], (FontesPorMotivo{"divisão por zero", 1, {"Acerto 3"}}));
}

}  // namespace

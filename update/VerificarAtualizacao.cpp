/*
 * Runs the start-up update check in a fixed order. A marker file in the program's folder skips the
 * whole check. Otherwise the update folder is created, the ini upkeep runs, the updater is fetched
 * if it is missing, and the schema upkeep runs. In mode 1 the running program is compared with its
 * copy in the update folder, and when the two differ the work is handed to the updater.
 * VerificarAtualizacao turns only TransferenciaInterrompida into a false result; any other
 * exception passes to the caller.
 */
#include "update/VerificarAtualizacao.h"

#include <filesystem>
#include <system_error>

#include "comum/Apresentacao.h"
#include "comum/DataHora.h"
#include "plataforma/Arquivos.h"
#include "plataforma/Caminhos.h"
#include "plataforma/Processos.h"
#include "update/AtualizarEstruturaParametro.h"
#include "update/CaminhosAtualizacao.h"
#include "update/Http.h"
#include "update/IniExec.h"

namespace {

const char* const kTitulo = "Aviso do Sistema";
const char* const kNomeAtualizador = "telmoraAtualizador.exe";
const char* const kEnderecoAtualizador = "/update/Atualizacao/telmora%20Dovezed/telmoraAtualizador.exe";

std::string NaPastaUpdate(const CaminhosAtualizacao& caminhos, const std::string& nome)
{
    // Joins the folder and the name with kSeparadorTexto, as given, with no normalising of either
    // part.
    return caminhos.pastaUpdate + kSeparadorTexto + nome;
}

// The updater is started as a program: the downloaded file must be
// executable. A link put in its place meanwhile is not followed.
void TornarExecutavel(const std::string& arquivo)
{
    namespace fs = std::filesystem;
    // A failure to add the execute bits is swallowed, and the file keeps its old permissions.
    std::error_code ignorado;
    fs::permissions(arquivo, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add | fs::perm_options::nofollow, ignorado);
}

void BaixarAtualizador(Apresentacao& tela, const CaminhosAtualizacao& caminhos, const AmbienteAtualizacao& ambiente)
{
    // The download goes to a second name first, so a failed transfer never touches a working
    // updater that is already in place.
    const ConfiguracaoHttp http{caminhos.arquivoCA, ambiente.fimPedido};
    const std::string atualizador = NaPastaUpdate(caminhos, kNomeAtualizador);
    const std::string destino = NaPastaUpdate(caminhos, "oldtelmoraAtualizador.exe");
    if (BaixarArquivo(EnderecoBaseSite(ambiente.hostSite, http) + kEnderecoAtualizador, destino, http)) {
        ApagarArquivo(atualizador);
        RenomearArquivo(destino, atualizador);
        // After a rename that moved the file, nothing is left at destino; this call only matters
        // when the rename did not move it.
        ApagarArquivo(destino);
        TornarExecutavel(atualizador);
        return;
    }
    const std::string falha =
        "Não foi possível baixar o aplicativo para atualização inicial do seu sistema. Tente novamente mais "
        "tarde ou entre em contato com o suporte técnico da telmora.";
    // With the callback set, the partial file is removed, the failure is reported, and the
    // start-up goes on without an updater.
    if (ambiente.avisarSemEncerrar) {
        ApagarArquivo(destino);
        ambiente.avisarSemEncerrar(falha);
        return;
    }
    // Without the callback, the message is shown before the partial file is deleted and the end is
    // requested.
    tela.Mensagem(falha, kTitulo, Icone::Nenhum);
    ApagarArquivo(destino);
    tela.EncerrarAplicacao();
}

void AvisarArquivoFaltando(Apresentacao& tela, const CaminhosAtualizacao& caminhos, const std::string& nome)
{
    tela.Mensagem("Falha na atualização do aplicativo. Não foi encontrado o arquivo " + nome + " na pasta " +
                      caminhos.pastaUpdate + ".\rO Sistema será finalizado.",
                  kTitulo, Icone::Aviso);
    tela.EncerrarAplicacao();
}

// The times go through their text form, so they compare at its resolution.
bool MesmaVersao(const std::string& programa, const std::string& copia)
{
    // Any difference counts as a new version, whether the copy is older or newer than the program.
    return DataHora::Ler(DataArquivoTexto(programa)) == DataHora::Ler(DataArquivoTexto(copia));
}

// The name up to its first dot; a name without a dot gives empty text.
std::string NomeAtePrimeiroPonto(const std::string& nome)
{
    const auto ponto = nome.find('.');
    return ponto == std::string::npos ? std::string() : nome.substr(0, ponto);
}

void PassarParaAtualizador(Apresentacao& tela, const CaminhosAtualizacao& caminhos, const AmbienteAtualizacao& ambiente)
{
    // For example, a nomeExe of "abc.v2.exe" is shown as "abc".
    tela.MostrarAviso("AVISO: Existe uma nova versão do aplicativo " + NomeAtePrimeiroPonto(caminhos.nomeExe) +
                          ". A atualização será feita automaticamente. Aguarde...",
                      false, true);
    // A failed start goes unnoticed: the process ends all the same.
    IniciarProgramaDesacoplado(
        NaPastaUpdate(caminhos, kNomeAtualizador),
        {"@F1", "@M" + caminhos.pastaUpdateParam, "@E" + caminhos.pastaExeParam, "@A" + caminhos.nomeExe});
    // Ends with exit code 0 whether or not the start above succeeded.
    ambiente.encerrarProcesso(0);
}

void Verificar(Apresentacao& tela, BancoDados& banco, int modo, const CaminhosAtualizacao& caminhos,
               const AmbienteAtualizacao& ambiente)
{
    const std::string pastaPrograma = PastaSemSeparador(ambiente.programa);
    // The marker also skips the schema upkeep and the updater download, not just the version
    // comparison.
    if (ArquivoExiste(pastaPrograma + kSeparadorTexto + "DebugarZorvel.tmp")) {
        tela.Mensagem("O aplicativo " + caminhos.nomeExe + " não será atualizado. A pasta " + pastaPrograma +
                          " está com o arquivo DebugarZorvel.tmp",
                      kTitulo, Icone::Aviso);
        return;
    }
    // The start-up has already reported the missing server ini.
    if (caminhos.pastaUpdate.empty())
        return;
    // The folder must exist before TratarIniExec and the download place files in it.
    if (!PastaExiste(caminhos.pastaUpdate))
        CriarPasta(caminhos.pastaUpdate);
    TratarIniExec(ambiente.programa, caminhos);
    if (!ArquivoExiste(NaPastaUpdate(caminhos, kNomeAtualizador)))
        BaixarAtualizador(tela, caminhos, ambiente);
    AtualizarEstruturaParametro(banco);
    // Modes other than 1 stop here, after the upkeep, without comparing versions.
    if (modo != 1)
        return;

    const std::string copia = NaPastaUpdate(caminhos, caminhos.nomeExe);
    // A missing copy ends the application through AvisarArquivoFaltando, even when the versions
    // might match.
    if (!ArquivoExiste(copia)) {
        AvisarArquivoFaltando(tela, caminhos, caminhos.nomeExe);
        return;
    }
    if (MesmaVersao(ambiente.programa, copia))
        return;
    // This is checked again because the download above may have failed under avisarSemEncerrar and
    // left no updater.
    if (!ArquivoExiste(NaPastaUpdate(caminhos, kNomeAtualizador))) {
        AvisarArquivoFaltando(tela, caminhos, kNomeAtualizador);
        return;
    }
    PassarParaAtualizador(tela, caminhos, ambiente);
}

}  // namespace

std::string DataArquivoTexto(const std::string& arquivo)
{
    // The time is formatted through FormatoTela, so callers compare the text and not the raw time.
    return DataModificacao(arquivo).FormatoTela();
}

bool VerificarAtualizacao(Apresentacao& tela, BancoDados& banco, int modo, const CaminhosAtualizacao& caminhos,
                          const AmbienteAtualizacao& ambiente)
{
    // True means the check ran to its end or stopped on its own; false means a transfer was
    // interrupted by an end request.
    try {
        Verificar(tela, banco, modo, caminhos, ambiente);
        return true;
    } catch (const TransferenciaInterrompida&) {
        return false;
    }
}

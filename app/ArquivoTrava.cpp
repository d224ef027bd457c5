/*
 * Derives the lock file's path from the program's file name and the folder, and offers on that one
 * path an existence test, creation, deletion and the advisory lock, either taken or only tested.
 */
#include "app/ArquivoTrava.h"

#include "comum/CodigoPagina.h"
#include "comum/Texto.h"
#include "plataforma/Arquivos.h"
#include "plataforma/Caminhos.h"

namespace {

std::string CaminhoTrava(const std::string& programa, const std::string& pasta)
{
    return CaminhoJuntoATrava(programa, pasta, ".lock");
}

}  // namespace

std::string CaminhoJuntoATrava(const std::string& programa, const std::string& pasta, const std::string& extensao)
{
    // pasta is joined with no separator, so it must already end with one; the name is cut at its
    // last dot, so if NomeArquivo gives "monitor.exe" the result is pasta + "monitor" + extensao.
    const std::string nome = Aparado(NomeArquivo(programa));
    const auto ponto = nome.rfind('.');
    return pasta + (ponto == std::string::npos ? std::string() : nome.substr(0, ponto)) + extensao;
}

bool ExisteArquivoTrava(const std::string& programa, const std::string& pasta)
{
    return ArquivoExiste(CaminhoTrava(programa, pasta));
}

void CriarArquivoTrava(const std::string& programa, const std::string& pasta)
{
    GravarArquivo(CaminhoTrava(programa, pasta),
                  Utf8ParaWin1252("Este arquivo indica que o monitor " + programa + " está em execução.\r\n"));
}

void ApagarArquivoTrava(const std::string& programa, const std::string& pasta)
{
    ApagarArquivo(CaminhoTrava(programa, pasta));
}

std::optional<TravaConsultiva> TomarArquivoTrava(const std::string& programa, const std::string& pasta)
{
    return TravaConsultiva::Tomar(CaminhoTrava(programa, pasta));
}

bool ArquivoTravaPreso(const std::string& programa, const std::string& pasta)
{
    return TravaConsultiva::Presa(CaminhoTrava(programa, pasta));
}
